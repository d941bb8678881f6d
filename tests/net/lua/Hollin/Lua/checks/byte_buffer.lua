-- The message buffer through its script face: the wire encodings, reads that run short, fixed-size
-- buffers, ToBytes, Close, the argument forms and their refusals, and Base64 inside messages.

return function(t)
  local ByteBuffer = Hollin.ByteBuffer

  local function written(f)
    local b = ByteBuffer.New()
    f(b)
    return t.hex(b:ToBytes())
  end
  local function over(h) return ByteBuffer.New(t.bytes(h)) end

  -- Every value in its byte order: integers and counts big-endian, 64-bit integers little-endian.
  local encodings = {
    {"short, int, long", function(b) b:WriteShort(0x1234); b:WriteInt(1); b:WriteLong(1) end,
     "1234000000010100000000000000"},
    {"float 1", function(b) b:WriteFloat(1.0) end, "3F800000"},
    {"float 0.1 rounds to single", function(b) b:WriteFloat(0.1) end, "3DCCCCCD"},
    {"double 1", function(b) b:WriteDouble(1.0) end, "3FF0000000000000"},
    {"double -2.5", function(b) b:WriteDouble(-2.5) end, "C004000000000000"},
    {"negative integers", function(b) b:WriteByte(255); b:WriteInt(-2); b:WriteLong(-2) end,
     "FFFFFFFFFEFEFFFFFFFFFFFFFF"},
    {"integer limits", function(b) b:WriteShort(65535); b:WriteInt(-2147483648); b:WriteLong(2 ^ 53) end,
     "FFFF800000000000000000002000"},
    {"empty text", function(b) b:WriteString("") end, "0000"},
    {"text ab", function(b) b:WriteString("ab") end, "00026162"},
    {"two 3-byte characters", function(b) b:WriteString("中文") end, "0006E4B8ADE69687"},
    {"bytes from a string", function(b) b:WriteBytes("AB") end, "00024142"},
    {"bytes from a byte array", function(b) b:WriteBytes(t.array("AB")) end, "00024142"},
    {"bytes without count", function(b) b:WriteBytesNoLenth("AB"); b:WriteBytesNoLenth(t.array("C")) end, "414243"},
    {"byte string", function(b) b:WriteBuffer("xy\0") end, "0003787900"},
    {"byte string from a byte array", function(b) b:WriteBuffer(t.array("\255")) end, "0001FF"},
  }
  for _, c in ipairs(encodings) do t.eq(written(c[2]), c[3], c[1]) end

  -- The Base64 writes use the one codec of the system, with a 16-bit count or none.
  local encoded = tostring(Crypt.SecB64Encode("foobar!"))
  t.eq(#encoded, 12, "Base64 of 7 bytes has 12 symbols")
  t.eq(written(function(b) b:WriteBase64Buffer("foobar!") end), "000C" .. t.hex(encoded), "WriteBase64Buffer")
  t.eq(written(function(b) b:WriteBase64Buffer(t.array("foobar!")) end), "000C" .. t.hex(encoded),
       "WriteBase64Buffer of a byte array")
  t.eq(written(function(b) b:WriteBase64NoLenth("foobar!") end), t.hex(encoded), "WriteBase64NoLenth")
  t.eq(written(function(b) b:WriteBase64BytesNoLenth(t.array("foobar!")) end), t.hex(encoded),
       "WriteBase64BytesNoLenth")

  -- What is written reads back; byte blocks come back as byte arrays, byte strings as strings.
  local w = ByteBuffer.New()
  w:WriteByte(200); w:WriteShort(54321); w:WriteInt(-123456789); w:WriteLong(-(2 ^ 53))
  w:WriteFloat(1.5); w:WriteFloat(0.1); w:WriteDouble(math.pi)
  w:WriteString("héllo"); w:WriteBytes("\0\1\2"); w:WriteBuffer("\255\254")
  w:WriteInt(8); w:WriteBase64NoLenth("secret")  -- the Base64 reads take a 32-bit count
  w:WriteInt(4); w:WriteBase64BytesNoLenth("\1\2\3")
  local r = ByteBuffer.New(w:ToBytes())
  t.eq(r:ReadByte(), 200, "ReadByte")
  t.eq(r:ReadShort(), 54321, "ReadShort")
  t.eq(r:ReadInt(), -123456789, "ReadInt")
  t.eq(r:ReadLong(), -(2 ^ 53), "ReadLong")
  t.eq(r:ReadFloat(), 1.5, "ReadFloat")
  local f = r:ReadFloat()
  t.check(f ~= 0.1 and math.abs(f - 0.1) < 1e-8, "ReadFloat gives the single nearest 0.1, got " .. f)
  t.eq(r:ReadDouble(), math.pi, "ReadDouble")
  t.eq(r:ReadString(), "héllo", "ReadString")
  t.array_eq(r:ReadBytes(), "\0\1\2", "ReadBytes")
  t.eq(r:ReadBuffer(), "\255\254", "ReadBuffer")
  t.eq(r:ReadBase64Buffer(), "secret", "ReadBase64Buffer")
  t.array_eq(r:ReadBase64Bytes(), "\1\2\3", "ReadBase64Bytes")
  t.raises("end of data", r.ReadByte, r)

  local abc = over("00 03 61 62 63")
  t.eq(abc:ReadString(), "abc", "ReadString of 00 03 61 62 63")
  t.raises("end of data", abc.ReadByte, abc)

  -- A fixed-width read, or the count of a counted read, with too few bytes left raises.
  local short = {
    {"ReadByte", ""}, {"ReadShort", "01"}, {"ReadInt", "010203"}, {"ReadLong", "01020304050607"},
    {"ReadFloat", "010203"}, {"ReadDouble", "01020304050607"}, {"ReadString", "00"}, {"ReadBytes", "00"},
    {"ReadBuffer", "00"}, {"ReadBase64Buffer", "000000"}, {"ReadBase64Bytes", "000000"},
  }
  for _, c in ipairs(short) do
    local b = over(c[2])
    t.raises("end of data", b[c[1]], b)
  end

  -- A count beyond the end gives what is left.
  t.eq(over("00 09 61 62"):ReadString(), "ab", "over-long ReadString")
  t.array_eq(over("00 05 41 42"):ReadBytes(), "AB", "over-long ReadBytes")
  t.eq(over("FF FF"):ReadBuffer(), "", "over-long ReadBuffer of nothing")
  local b64 = ByteBuffer.New()
  b64:WriteInt(100); b64:WriteBase64NoLenth("abc")
  t.eq(ByteBuffer.New(b64:ToBytes()):ReadBase64Buffer(), "abc", "over-long ReadBase64Buffer")
  t.array_eq(ByteBuffer.New(b64:ToBytes()):ReadBase64Bytes(), "abc", "over-long ReadBase64Bytes")

  -- Base64 in a message: a length that is not a multiple of 4 logs its line and gives zero bytes; a
  -- byte of 128 or more is refused; a negative count is refused.
  local odd = ByteBuffer.New()
  odd:WriteInt(5); odd:WriteBytesNoLenth("abcde")
  local zeros, lines = t.logged(function() return ByteBuffer.New(odd:ToBytes()):ReadBase64Buffer() end)
  t.eq(zeros, "\0\0\0", "five symbols give three zero bytes")
  if lines then t.eq(table.concat(lines, "|"), "error buffer: abcde", "the error buffer line") end
  local high = ByteBuffer.New()
  high:WriteInt(4); high:WriteBytesNoLenth("ab\200c")
  local hb = ByteBuffer.New(high:ToBytes())
  t.raises("is not a Base64 symbol", hb.ReadBase64Buffer, hb)
  local neg = over("FF FF FF FF 41 41 41 41")
  t.raises("negative count", neg.ReadBase64Bytes, neg)

  -- A buffer over given bytes is overwritten in place and cannot grow; a refused write writes nothing.
  local fixed = over("00 00 00 00")
  fixed:WriteShort(0xABCD)
  t.eq(t.hex(fixed:ToBytes()), "ABCD0000", "a write overwrites the given bytes")
  t.raises("passes the end", fixed.WriteInt, fixed, 1)
  t.raises("passes the end", fixed.WriteBytes, fixed, "xy")
  fixed:WriteShort(1)
  t.eq(t.hex(fixed:ToBytes()), "ABCD0001", "refused writes left the bytes and the position alone")
  t.raises("passes the end", fixed.WriteByte, fixed, 1)

  -- ToBytes copies the whole content and moves nothing.
  local g = ByteBuffer.New()
  g:WriteByte(1)
  local first = g:ToBytes()
  g:WriteByte(2)
  t.array_eq(first, "\1", "the first ToBytes")
  t.array_eq(g:ToBytes(), "\1\2", "the second ToBytes")

  -- After Close every operation raises, Close included.
  local closed = ByteBuffer.New()
  closed:WriteByte(1)
  closed:Flush()
  closed:Close()
  for _, op in ipairs({"ToBytes", "Flush", "Close", "ReadByte", "ReadString"}) do
    t.raises("closed", closed[op], closed)
  end
  t.raises("closed", closed.WriteByte, closed, 1)

  -- Constructors, and arguments that fit no declaration.
  local grown = ByteBuffer.New(nil)
  grown:WriteInt(7)
  t.eq(t.hex(grown:ToBytes()), "00000007", "New(nil) gives a growable buffer")
  t.raises("invalid arguments to ctor method: ByteBuffer.New", ByteBuffer.New, 42)
  t.raises("invalid arguments to ctor method: ByteBuffer.New", ByteBuffer.New, "a", "b")
  local refused = {
    {"WriteBytes", nil}, {"WriteBytesNoLenth", nil}, {"WriteString", nil}, {"WriteBuffer", nil},
    {"WriteBase64Buffer", nil}, {"WriteBase64BytesNoLenth", nil}, {"WriteString", 5}, {"WriteBytes", {}},
    {"WriteByte", 256}, {"WriteByte", -1}, {"WriteShort", 65536}, {"WriteInt", 2 ^ 31}, {"WriteDouble", "1"},
  }
  local target = ByteBuffer.New()
  for _, c in ipairs(refused) do
    t.raises("invalid arguments to method: ByteBuffer." .. c[1], target[c[1]], target, c[2])
  end
  t.raises("invalid arguments to method: ByteBuffer.WriteByte", target.WriteByte, target)
  t.eq(#target:ToBytes(), 0, "refused calls wrote nothing")

  -- A text or block too long for its 16-bit count is refused whole.
  local long = string.rep("x", 65536)
  for _, op in ipairs({"WriteString", "WriteBytes", "WriteBuffer"}) do
    t.raises("do not fit a 16-bit count", target[op], target, long)
  end
  t.raises("do not fit a 16-bit count", target.WriteBase64Buffer, target, string.rep("x", 49152))
  t.eq(#target:ToBytes(), 0, "refused long blocks wrote nothing")
  target:WriteString(long:sub(2))
  target:WriteBase64Buffer(string.rep("x", 49149))
  local sizes = ByteBuffer.New(target:ToBytes())
  t.eq(#sizes:ReadString(), 65535, "a text of 65535 bytes fits")
  t.eq(sizes:ReadShort(), 65532, "65532 Base64 symbols fit")
end
