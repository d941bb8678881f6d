// The script face of Crypt seen from the host: what scripts get back equals what the class computes,
// whichever form the byte blocks arrive in, and refusals reach scripts as nil and the engine log as
// error lines. The behaviour itself is checked from Lua by the project in tests/net/lua.

#include "crypto/crypto_bindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "crypto/crypt.h"
#include "engine/base/log.h"
#include "test_support.h"

namespace hollin::crypto {
namespace {

using binding::Value;
using testing::Hex;

// Registers Crypt in a fresh script state for each test and captures what it logs. The member
// initialisers run before the constructor body, so log_was_on_ holds the earlier setting by the
// time logging is turned off.
class CryptFaceTest : public ::testing::Test {
  protected:
    CryptFaceTest() {
        engine::Log::SetEnabled(false);  // the capture still sees every line
        state.Start();
        binding::ClassRegistry& r = state.Registry();
        r.BeginModule("");
        RegisterCryptBindings(r);
        r.EndModule();
    }
    ~CryptFaceTest() override {
        // The sink is shared by the whole process, so the default one is put back for the tests
        // that follow.
        SetErrorSink(nullptr);
        engine::Log::SetEnabled(log_was_on_);
    }

    /// The one result of Crypt.<op>(args...).
    Value Call(const std::string& op, std::vector<Value> args) {
        const auto results = state.CallFunction("Crypt." + op, args);
        // A refusal by Crypt still gives one result, which is nil. A call that breaks, or gives
        // another number of results, is marked as a failure here so that it cannot pass for a
        // refusal.
        if (!results || results->size() != 1) {
            ADD_FAILURE() << "Crypt." << op << " gave no single result";
            return {};
        }
        return results->front();
    }

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
        return lines;
    }

    bool log_was_on_ = engine::Log::Enabled();
    // Declared before state, so it is destroyed after it and still captures while the script state
    // shuts down.
    engine::LogCapture log;
    binding::ScriptState state;
};

/// The bytes as a script string, or as a byte array made by the host.
Value AsArgument(const Bytes& bytes, bool as_string) {
    // Built from the iterators, so the string takes its length from the block and a zero byte does
    // not cut it short.
    if (as_string) return Value(std::string(bytes.begin(), bytes.end()));
    return Value(bytes);
}

TEST_F(CryptFaceTest, ScriptsGetWhatTheClassComputesForStringsAndByteArrays) {
    using Op = std::function<Value(const Bytes& a, const Bytes& b)>;
    struct Case {
        const char* op;
        // With arity 1 the second key is still handed to expected, which ignores it, but it is not
        // passed to the script.
        int arity;
        Op expected;
    };
    const auto bytes = [](const Bytes& b) { return Value(b); };
    const auto text = [](const std::string& s) { return Value(s); };
    const Case cases[] = {
        {"HashKey", 1, [&](const Bytes& a, const Bytes&) { return bytes(Crypt::HashKey(a)); }},
        {"SecB64Encode", 1, [&](const Bytes& a, const Bytes&) { return bytes(Crypt::SecB64Encode(a)); }},
        {"HexEncode", 1, [&](const Bytes& a, const Bytes&) { return text(Crypt::HexEncode(a)); }},
        {"ByteToAsciiString", 1,
         [&](const Bytes& a, const Bytes&) { return text(Crypt::ByteToAsciiString(a)); }},
        {"DhExchange", 1, [&](const Bytes& a, const Bytes&) { return bytes(*Crypt::DhExchange(a)); }},
        {"DhSecret", 2, [&](const Bytes& a, const Bytes& b) { return bytes(*Crypt::DhSecret(a, b)); }},
        {"Hmac64", 2, [&](const Bytes& a, const Bytes& b) { return bytes(*Crypt::Hmac64(a, b)); }},
        {"DesEncode", 2, [&](const Bytes& a, const Bytes& b) { return bytes(Crypt::DesEncode(a, b)); }},
    };
    for (int trial = 0; trial < 20; ++trial) {
        const Bytes key1 = Crypt::RandomKey(), key2 = Crypt::RandomKey();
        for (const Case& c : cases) {
            const Value want = c.expected(key1, key2);
            // Bit 0 of form makes the first argument a string and bit 1 the second: form 2 is a
            // byte array followed by a string. For one-argument operations forms 0 and 2 are the
            // same call, and so are 1 and 3. All four are compared with the one value computed
            // above.
            for (int form = 0; form < 4; ++form) {
                SCOPED_TRACE(std::string(c.op) + " form " + std::to_string(form));
                std::vector<Value> args{AsArgument(key1, form & 1)};
                if (c.arity == 2) args.push_back(AsArgument(key2, form & 2));
                const Value got = Call(c.op, args);
                // The kind of the expected value picks the check, so a byte block that came back
                // as a script string would fail even with the right bytes.
                if (const Bytes* b = want.Get<Bytes>()) {
                    ASSERT_TRUE(got.Is<Bytes>()) << "a byte array";
                    EXPECT_EQ(*got.Get<Bytes>(), *b);
                } else {
                    ASSERT_TRUE(got.Is<std::string>()) << "a script string";
                    EXPECT_EQ(got.String(), want.String());
                }
            }
        }
        // The decodes give back what was encoded.
        const Value cipher = Call("DesEncode", {Value(key1), Value(key2)});
        for (bool as_string : {false, true}) {
            // key1 was the key and key2 the text, so decoding must give key2. Only the key changes
            // form here; cipher stays the byte array that DesEncode returned.
            const Value plain = Call("DesDecode", {AsArgument(key1, as_string), cipher});
            ASSERT_TRUE(plain.Is<Bytes>());
            EXPECT_EQ(*plain.Get<Bytes>(), key2);
            const Value encoded = Call("SecB64Encode", {Value(key1)});
            // The encoded block is fed back in both forms, as a script may hold it either way.
            const Value decoded = Call("SecB64Decode", {AsArgument(*encoded.Get<Bytes>(), as_string)});
            ASSERT_TRUE(decoded.Is<Bytes>());
            EXPECT_EQ(*decoded.Get<Bytes>(), key1);
        }
    }
    // None of the calls in the twenty rounds may have been refused, whatever the random keys were.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(CryptFaceTest, RefusalsAreNilForScriptsAndErrorLinesInTheEngineLog) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        const char* line;
    };
    // The three blocks differ in one respect each: good has eight non-zero bytes, zero has the
    // right length but no set bit, and seven is one byte short.
    const Bytes good = Hex("0102030405060708"), zero(8, 0), seven(7, 1);
    Bytes unpadded = Crypt::DesEncode(good, zero);  // its first block decrypts to eight zero bytes
    // Eight bytes are a whole block, so this text gets past the length check that stops seven and
    // is refused only for what it decrypts to.
    unpadded.resize(8);
    // The DhSecret row pairs a zero key with a short one and expects only the length error, so the
    // lengths of both arguments are checked before either is compared with 0.
    const Case cases[] = {
        {"DhExchange", {Value(seven)}, "Invalid uint64 key"},
        {"DhExchange", {Value(zero)}, "Invalid key, Can't be 0"},
        {"DhSecret", {Value(zero), Value(seven)}, "Invalid uint64 key"},
        {"Hmac64", {Value(good), Value(std::string(8, '\0'))}, "Invalid key, Can't be 0"},
        {"DesDecode", {Value(good), Value(seven)}, "Invalid des crypt text length"},
        {"DesDecode", {Value(good), Value(unpadded)}, "Invalid des crypt text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Each case must log exactly one error line, so the line of the case before has to go
        // first.
        log.Clear();
        EXPECT_TRUE(Call(c.op, c.args).IsNil());
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.line});
    }
}

}  // namespace
}  // namespace hollin::crypto
