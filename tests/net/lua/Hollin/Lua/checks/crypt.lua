-- The handshake primitives through their script face: HashKey and the text encodings, Base64 in the
-- system's symbol order, DES known answers, lengths, round trips and refusals, the key exchange and
-- its refusals, and a login exchange carried in message buffers.

return function(t)
  local zero8 = string.rep("\0", 8)

  -- 8 bytes least significant first, and the XOR of bytes (no bit library on every VM).
  local function xor_bytes(s)
    local x = 0
    for i = 1, #s do
      local a, b, r, p = x, s:byte(i), 0, 1
      for _ = 1, 8 do
        local da, db = a % 2, b % 2
        if da ~= db then r = r + p end
        a, b, p = (a - da) / 2, (b - db) / 2, p * 2
      end
      x = r
    end
    return x
  end

  t.check(type(Crypt.New()) == "userdata", "Crypt.New gives an object")
  t.raises("invalid arguments to ctor method: Crypt.New", Crypt.New, 1)

  -- HashKey: djb2 then the JS hash, each least significant byte first.
  local hashes = {{"abc", "8B5C880BA1179B1A"}, {"", "05150000A7C6674E"}, {"a", "06B602004D00F5AE"}}
  for _, c in ipairs(hashes) do
    t.array_eq(Crypt.HashKey(c[1]), t.bytes(c[2]), "HashKey of '" .. c[1] .. "'")
    t.array_eq(Crypt.HashKey(t.array(c[1])), t.bytes(c[2]), "HashKey of the byte array '" .. c[1] .. "'")
  end

  t.eq(Crypt.HexEncode("\0\171"), "00AB\n", "HexEncode")
  t.eq(Crypt.HexEncode(t.array("")), "\n", "HexEncode of nothing")
  t.eq(Crypt.ByteToAsciiString("A\128B"), "A?B", "ByteToAsciiString")
  t.eq(Crypt.ByteToAsciiString(t.array("z\255")), "z?", "ByteToAsciiString of a byte array")
  t.raises("invalid arguments to method: Crypt.HexEncode", Crypt.HexEncode, nil)
  t.raises("invalid arguments to method: Crypt.HashKey", Crypt.HashKey)

  -- Base64. The symbol order is a build setting: learn it from 48 bytes whose groups of 6 bits count
  -- 0..63, then check it is a permutation of the standard symbols and read the RFC vectors through it.
  local standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
  local counting = {}
  for i = 0, 15 do
    local v = ((4 * i) * 64 + 4 * i + 1) * 4096 + (4 * i + 2) * 64 + 4 * i + 3
    counting[#counting + 1] = string.char(math.floor(v / 65536), math.floor(v / 256) % 256, v % 256)
  end
  local code = tostring(Crypt.SecB64Encode(table.concat(counting)))
  local function sorted(s)
    local chars = {}
    for i = 1, #s do chars[i] = s:sub(i, i) end
    table.sort(chars)
    return table.concat(chars)
  end
  t.eq(sorted(code), sorted(standard), "the symbol order is a permutation of the standard symbols")
  local function sym(text)
    return (text:gsub("[%w+/]", function(c)
      local at = standard:find(c, 1, true)
      return code:sub(at, at)
    end))
  end
  local rfc = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}}
  for _, c in ipairs(rfc) do
    t.array_eq(Crypt.SecB64Encode(c[1]), sym(c[2]), "SecB64Encode of '" .. c[1] .. "'")
    t.array_eq(Crypt.SecB64Decode(sym(c[2])), c[1], "SecB64Decode of '" .. c[2] .. "'")
  end
  math.randomseed(61)
  for n = 0, 64 do
    local x = t.random_bytes(n)
    local e = Crypt.SecB64Encode(n % 2 == 0 and x or t.array(x))
    local pad = ({[0] = "", "==", "="})[n % 3]
    t.check(#e == math.floor((n + 2) / 3) * 4 and tostring(e):sub(#e - #pad + 1) == pad,
            "Base64 of " .. n .. " bytes has " .. #e .. " symbols: " .. tostring(e))
    t.array_eq(Crypt.SecB64Decode(n % 2 == 0 and e or tostring(e)), x, "Base64 round trip of " .. n .. " bytes")
  end
  local five, lines = t.logged(Crypt.SecB64Decode, "AAAAA")
  t.array_eq(five, "\0\0\0", "five symbols decode as three zero bytes")
  if lines then t.eq(table.concat(lines, "|"), "error buffer: AAAAA", "the error buffer line") end
  local empty, none = t.logged(Crypt.SecB64Decode, "")
  t.array_eq(empty, "", "an empty input decodes as an empty array")
  if none then t.eq(#none, 0, "an empty input logs nothing") end
  t.array_eq(Crypt.SecB64Decode("!!!!"), "\0\0\0", "symbols outside the order decode as 0")
  t.raises("is not a Base64 symbol", Crypt.SecB64Decode, "AB\200D")

  -- DES: the published known answers (block and key most significant bit first). The first block of
  -- DesEncode is the block function applied to the first 8 bytes.
  local kat = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
  }
  for _, v in ipairs(kat) do
    local key, plain = t.bytes(v[1]), t.bytes(v[2])
    local cipher = Crypt.DesEncode(key, plain)
    t.eq(t.hex(cipher):sub(1, 16), v[3], "DES known answer " .. v[1] .. " " .. v[2])
    t.array_eq(Crypt.DesDecode(t.array(key), cipher), plain, "DES decrypts " .. v[3])
  end
  local key = t.bytes("0123456789ABCDEF")
  local function block_of(plain) return tostring(Crypt.DesEncode(key, plain)):sub(1, 8) end

  for _, c in ipairs({{0, 8}, {7, 8}, {8, 16}, {9, 16}, {16, 24}}) do
    t.eq(#Crypt.DesEncode(key, string.rep("x", c[1])), c[2], "DesEncode of " .. c[1] .. " bytes")
  end
  for n = 0, 40 do
    local k, x = t.random_bytes(8), t.random_bytes(n)
    t.array_eq(Crypt.DesDecode(k, Crypt.DesEncode(t.array(k), x)), x, "DES round trip of " .. n .. " bytes")
  end
  local twice = tostring(Crypt.DesEncode(key, "8 bytes!8 bytes!"))
  t.check(twice:sub(1, 8) == twice:sub(9, 16), "equal blocks give equal cipher blocks")
  t.eq(Crypt.DesEncode(key .. "extra", "hello"), tostring(Crypt.DesEncode(key, "hello")),
       "bytes after the eighth key byte are ignored")
  t.raises("DES key must have at least 8 bytes", Crypt.DesEncode, "short", "hello")
  t.raises("DES key must have at least 8 bytes", Crypt.DesDecode, "short", zero8)
  t.raises("invalid arguments to method: Crypt.DesEncode", Crypt.DesEncode, nil, "hello")
  t.raises("invalid arguments to method: Crypt.DesEncode", Crypt.DesEncode, key)
  t.raises("invalid arguments to method: Crypt.DesDecode", Crypt.DesDecode, key, nil)

  -- DesDecode refuses a bad length and a last block without its padding, with nil and a line.
  local head = block_of("12345678")
  local bad = {
    {"empty", "", "Invalid des crypt text length"},
    {"7 bytes", string.rep("\1", 7), "Invalid des crypt text length"},
    {"9 bytes", string.rep("\1", 9), "Invalid des crypt text length"},
    {"all zero", head .. block_of(zero8), "Invalid des crypt text"},
    {"ends in 41", head .. block_of(t.bytes("8000000000000041")), "Invalid des crypt text"},
    {"81 before zeros", block_of(t.bytes("4142438100000000")), "Invalid des crypt text"},
  }
  for _, c in ipairs(bad) do t.refused("DesDecode of " .. c[1], c[3], Crypt.DesDecode, key, c[2]) end
  local good = {
    {"padding only", head .. block_of(t.bytes("8000000000000000")), "12345678"},
    {"padding last", head .. block_of(t.bytes("0000000000000080")), "12345678" .. string.rep("\0", 7)},
    {"one block", block_of(t.bytes("8000000000000000")), ""},
  }
  for _, c in ipairs(good) do t.array_eq(Crypt.DesDecode(key, c[2]), c[3], "DesDecode of " .. c[1]) end

  -- Keys: random keys never XOR to 0; the exchange keeps the byte order; both sides reach one secret.
  local distinct = {}
  for i = 1, 200 do
    local k = Crypt.RandomKey()
    t.check(type(k) == "userdata" and #k == 8 and xor_bytes(tostring(k)) ~= 0, "RandomKey " .. t.hex(k))
    distinct[tostring(k)] = true
  end
  local count = 0
  for _ in pairs(distinct) do count = count + 1 end
  t.check(count > 195, "random keys differ: " .. count .. " of 200")
  t.array_eq(Crypt.DhExchange(t.bytes("0100000000000000")), t.bytes("0500000000000000"), "5^1")
  t.array_eq(Crypt.DhExchange(t.bytes("0300000000000000")), t.bytes("7D00000000000000"), "5^3")
  t.array_eq(Crypt.DhExchange(t.bytes("0102030405060708")), t.bytes("984E1418283235ED"), "5^0x0807060504030201")
  for i = 1, 200 do
    local a, b = Crypt.RandomKey(), Crypt.RandomKey()
    if i % 2 == 0 then a = tostring(a) end
    local s1 = Crypt.DhSecret(Crypt.DhExchange(a), b)
    local s2 = Crypt.DhSecret(tostring(Crypt.DhExchange(b)), a)
    t.check(s1 ~= nil and tostring(s1) == tostring(s2), "both sides reach one secret for " .. t.hex(a))
  end
  local k1, k2 = t.bytes("0102030405060708"), t.bytes("1112131415161718")
  t.array_eq(Crypt.Hmac64(k1, k2), t.bytes("D57D01EC003F67FC"), "Hmac64")
  local one = t.bytes("0100000000000000")
  t.array_eq(Crypt.Hmac64(one, t.array(one)), t.bytes("22570BECC496C35F"), "Hmac64 of 1 and 1")
  t.check(tostring(Crypt.Hmac64(k2, k1)) ~= tostring(Crypt.Hmac64(k1, k2)), "Hmac64 is not symmetric")

  -- Key refusals: the length first, then the value, of each key in turn; the first refusal ends it.
  local seven, nine = k1:sub(1, 7), k1 .. "\9"
  local length, value = "Invalid uint64 key", "Invalid key, Can't be 0"
  local refusals = {
    {"exchange 7", length, Crypt.DhExchange, seven},
    {"exchange 9", length, Crypt.DhExchange, nine},
    {"exchange empty", length, Crypt.DhExchange, ""},
    {"exchange 0", value, Crypt.DhExchange, zero8},
    {"secret 0, 7", length, Crypt.DhSecret, zero8, seven},
    {"secret 9, good", length, Crypt.DhSecret, nine, k1},
    {"secret good, 0", value, Crypt.DhSecret, k1, zero8},
    {"hmac 0, 9", length, Crypt.Hmac64, zero8, t.array(nine)},
    {"hmac good, 0", value, Crypt.Hmac64, t.array(k1), zero8},
  }
  for _, c in ipairs(refusals) do t.refused(c[1], c[2], c[3], unpack(c, 4)) end
  t.raises("invalid arguments to method: Crypt.DhExchange", Crypt.DhExchange, nil)
  t.raises("invalid arguments to method: Crypt.DhSecret", Crypt.DhSecret, k1)
  t.raises("invalid arguments to method: Crypt.Hmac64", Crypt.Hmac64, k1, 5)

  -- A login exchange in message buffers: the public keys travel in Base64, the login in DES.
  local ByteBuffer = Hollin.ByteBuffer
  local client, server = Crypt.RandomKey(), Crypt.RandomKey()
  local hello = ByteBuffer.New()
  hello:WriteInt(12)
  hello:WriteBase64BytesNoLenth(Crypt.DhExchange(client))
  local server_secret = Crypt.DhSecret(ByteBuffer.New(hello:ToBytes()):ReadBase64Bytes(), server)
  local client_secret = Crypt.DhSecret(Crypt.DhExchange(server), client)
  t.eq(server_secret, tostring(client_secret), "the login exchange agrees on the secret")
  local login = ByteBuffer.New()
  login:WriteBytes(Crypt.DesEncode(client_secret, "player-1"))
  login:WriteBytes(Crypt.Hmac64(client_secret, Crypt.HashKey("player-1")))
  local received = ByteBuffer.New(login:ToBytes())
  t.array_eq(Crypt.DesDecode(server_secret, received:ReadBytes()), "player-1", "the server reads the login")
  t.eq(received:ReadBytes(), tostring(Crypt.Hmac64(server_secret, Crypt.HashKey("player-1"))),
       "the server checks the login's hash")
end
