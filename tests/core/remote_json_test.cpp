// The remote control's JSON: every command a WebSocket client may send, the errors for anything
// else, and the state and slot lists written as valid JSON whatever the store's names hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/remote/remote_json.h"
#include "core/text/utf8.h"

namespace {

TEST(RemoteCommand, EveryCommand) {
    const struct {
        const char* text;
        Command command;
    } cases[] = {
        {R"({"cmd":"play","slot":3})", {CommandKind::play, 3}},
        {R"({"slot":140,"cmd":"play","id":"x"})", {CommandKind::play, 140}},
        {R"({"cmd":"stop","slot":1})", {CommandKind::stop_effect, 1}},
        {R"({"cmd":"toggle","slot":20})", {CommandKind::toggle, 20}},
        {R"({"cmd":"press","slot":121})", {CommandKind::press, 121}},
        {R"({"cmd":"release","slot":121})", {CommandKind::release, 121}},
        {R"({"cmd":"stop-all"})", {CommandKind::stop_all}},
        {R"({"cmd":"fade-all"})", {CommandKind::fade_all, 0, 0, -1}},
        {R"({"cmd":"fade-all","ms":0})", {CommandKind::fade_all, 0, 0, 0}},
        {R"({"cmd":"fade-all","ms":10000})", {CommandKind::fade_all, 0, 0, 10000}},
        {R"({"cmd":"page","page":6})", {CommandKind::show_page, 0, 6}},
        {" \n{\"cmd\" : \"page\", \"page\" : 1}\n", {CommandKind::show_page, 0, 1}},
    };
    for (const auto& c : cases) {
        const RemoteCommand parsed = parse_remote_command(c.text);
        ASSERT_TRUE(parsed.command) << c.text << ": " << parsed.error;
        EXPECT_EQ(c.command, *parsed.command) << c.text;
        EXPECT_EQ("", parsed.error);
    }
}

TEST(RemoteCommand, AnythingElseSaysWhy) {
    const struct {
        const char* text;
        const char* error_mentions;
    } cases[] = {
        {"", "not JSON"},
        {"{", "not JSON"},
        {R"({"cmd":"play","slot":3}x)", "not JSON"},
        {"{\"cmd\":\"play\xff\",\"slot\":3}", "not JSON"},
        {R"([{"cmd":"play","slot":3}])", "object"},
        {"3", "object"},
        {"{}", "\"cmd\""},
        {R"({"cmd":3})", "\"cmd\""},
        {R"({"cmd":null})", "\"cmd\""},
        {R"({"cmd":"PLAY","slot":3})", "unknown"},
        {R"({"cmd":"preview","slot":3})", "unknown"},
        {R"({"cmd":"stop_all"})", "unknown"},
        {R"({"cmd":"play"})", "\"slot\""},
        {R"({"cmd":"play","slot":0})", "\"slot\""},
        {R"({"cmd":"play","slot":141})", "\"slot\""},
        {R"({"cmd":"play","slot":-1})", "\"slot\""},
        {R"({"cmd":"play","slot":"3"})", "\"slot\""},
        {R"({"cmd":"play","slot":3.0})", "\"slot\""},
        {R"({"cmd":"play","slot":true})", "\"slot\""},
        {R"({"cmd":"play","slot":4294967299})", "\"slot\""},
        {R"({"cmd":"play","slot":18446744073709551615})", "\"slot\""},
        {R"({"cmd":"play","slot":-9223372036854775808})", "\"slot\""},
        {R"({"cmd":"play","slot":1e300})", "\"slot\""},
        {R"({"cmd":"fade-all","ms":10001})", "\"ms\""},
        {R"({"cmd":"fade-all","ms":-1})", "\"ms\""},
        {R"({"cmd":"fade-all","ms":null})", "\"ms\""},
        {R"({"cmd":"page","page":7})", "\"page\""},
        {R"({"cmd":"page","slot":3})", "\"page\""},
    };
    for (const auto& c : cases) {
        const RemoteCommand parsed = parse_remote_command(c.text);
        EXPECT_FALSE(parsed.command) << c.text;
        EXPECT_NE(std::string::npos, parsed.error.find(c.error_mentions)) << c.text << " said " << parsed.error;
    }
    EXPECT_FALSE(parse_remote_command(std::string(100000, '[')).command) << "deep nesting is only an error";
}

TEST(RemoteJson, StateIsWrittenInItsOrder) {
    BoardStateInfo state{2, {{3, "开场音乐", 1500, 62000, true}, {140, "掌声", 0, 0, false}}, 80, true};
    EXPECT_EQ(R"({"page":2,"playing":[{"slot":3,"name":"开场音乐","position_ms":1500,"length_ms":62000,"loop":true},)"
              R"({"slot":140,"name":"掌声","position_ms":0,"length_ms":0,"loop":false}],"volume":80,"overlap":true})",
              state_json(state));
    EXPECT_EQ(R"({"page":1,"playing":[],"volume":0,"overlap":false})", state_json({}));
}

TEST(RemoteJson, SlotsWithHotkeysAndHotkeyOnlySlots) {
    const std::vector<SlotInfo> slots{{1, 1, "开场音乐", "CTRL+1键", true, false}, {121, 0, "", std::nullopt, false, true}};
    EXPECT_EQ(R"({"slots":[{"slot":1,"page":1,"name":"开场音乐","hotkey":"CTRL+1键","playable":true,"hold":false},)"
              R"({"slot":121,"page":null,"name":"","hotkey":null,"playable":false,"hold":true}]})",
              slots_json(slots));
}

TEST(RemoteJson, NamesThatAreNotUtf8OrNeedEscapesStayValidJson) {
    const std::string name = "a\xff\"b\\\n\x01\xe5\xbc";  // a stray byte, quote, backslash, controls, a cut character
    const std::string state = state_json({1, {{1, name, 0, 0, false}}, 50, false});
    const std::string slots = slots_json({{1, 1, name, name, true, false}});
    for (const std::string& text : {state, slots, error_json(name)}) {
        EXPECT_TRUE(is_valid_utf8(text)) << text;
        EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    }
    EXPECT_EQ("a\xef\xbf\xbd\"b\\\n\x01\xef\xbf\xbd", nlohmann::json::parse(state)["playing"][0]["name"].get<std::string>());
    EXPECT_EQ(R"({"error":"say \"hi\""})", error_json("say \"hi\""));
    EXPECT_EQ(R"({"ok":true})", ok_json());
}

}  // namespace
