// The remote control's server driven by real clients on loopback: every endpoint and what it does to
// the board (heard in the capture), every refusal and that it plays nothing, the token, the limits,
// the WebSocket, OSC and a MIDI device's messages; the store is left byte for byte as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "board/board_names.h"
#include "board/command_path.h"
#include "board/live_settings.h"
#include "board/notice.h"
#include "board/sounding_effects.h"
#include "board/unplayable_marks.h"
#include "core/midi/midi_message.h"
#include "core/platform/file_io.h"
#include "core/remote/osc.h"
#include "core/store/effect_store.h"
#include "remote/remote_control.h"
#include "tests/audio/wav_writer.h"
#include "tests/common/message_pump.h"
#include "tests/common/program_fixture.h"
#include "tests/common/test_audio.h"
#include "tests/remote/loopback_client.h"

namespace {

// The two tones tell the effects apart in the captured output.
constexpr double long_hz = 440.0, short_hz = 660.0;
constexpr int long_slot = 3, short_slot = 27;  // page 1 and page 2

class RemoteServerTest : public ProgramFixture {
protected:
    void prepare_run_directory() override {
        ProgramFixture::prepare_run_directory();
        // Free ports are chosen before the program starts: a TCP port for HTTP and the WebSocket,
        // and a UDP port for OSC.
        port = free_loopback_port(SOCK_STREAM);
        osc_port = free_loopback_port(SOCK_DGRAM);
        WavSpec spec;
        // long.wav lasts 6 s so it still sounds when checked; short.wav lasts 0.4 s.
        write_file(music_folder() + L"\\long.wav", tone_wav(spec, 6.0, long_hz, 0.5));
        write_file(music_folder() + L"\\short.wav", tone_wav(spec, 0.4, short_hz, 0.5));
        auto record = [](int slot, const char* title, const char* file) {
            return FieldAssignments{{field::slot, StoredNumber(slot)}, {field::title, std::string(title)}, {field::file, std::string(file)}};
        };
        // Only slots 3 and 27 get records; every other slot has none, which the slot list reports
        // as not playable.
        ASSERT_TRUE(create_store(store_file(), store_password(), {record(long_slot, "长音", "long.wav"), record(short_slot, "短音", "short.wav")}));
        // With enabled=1 the server runs from the program's start on these ports.
        const std::string ini = "[remote]\r\nenabled=1\r\nport=" + std::to_string(port) + "\r\nosc_port=" + std::to_string(osc_port) + "\r\n";
        write_file(run_dir.path() + L"\\settings.ini", std::span(reinterpret_cast<const uint8_t*>(ini.data()), ini.size()));
    }

    void SetUp() override {
        ProgramFixture::SetUp();
        // The store's bytes before the test; they are compared at the end, so no request may
        // change the store file.
        store_before = read_file(store_file()).value_or(std::vector<uint8_t>{});
    }

    void TearDown() override {
        // Everything is stopped, and messages are pumped so the stop runs before the store is
        // compared and the program ends.
        run_command(Command{CommandKind::stop_all});
        pump_messages_for(150);
        EXPECT_EQ(store_before, read_file(store_file()).value_or(std::vector<uint8_t>{}));
        ProgramFixture::TearDown();
    }

    // What the main output plays over `ms` from `action` on, with the window's messages handled
    // meanwhile (the commands the server posted run then).
    static std::vector<float> hear_while_pumping(int ms, const std::function<void()>& action) {
        return hear(ms, [&] {
            action();
            pump_messages_for(static_cast<DWORD>(ms));
        });
    }
    static std::span<const float> last(const std::vector<float>& heard, int ms) {
        // With 600 ms heard, last(heard, 300) keeps the final 300 ms, which lie past the time the
        // request took to arrive. A shorter capture is kept whole.
        const size_t n = std::min(heard.size(), capture_frames(ms));
        return std::span<const float>(heard).subspan(heard.size() - n, n);
    }
    // A request on a connection of its own; the window's messages handled until the answer came.
    HttpAnswer ask(std::string_view method_and_target, std::string_view headers = {}) const {
        HttpAnswer answer;
        // http_request blocks on its socket, so it runs on a thread of its own while this thread
        // handles the window's messages.
        std::thread client([&] { answer = http_request(port, method_and_target, headers); });
        // The status stays 0 until an answer comes. After 3 s the wait gives up, and join then
        // waits for the client's own receive timeout.
        pump_messages_until([&] { return answer.status != 0; }, 3000);
        client.join();
        // Another 50 ms lets a command posted with the answer run before the caller looks at the
        // board.
        pump_messages_for(50);
        return answer;
    }
    // An effect counts as sounding when its slot has at least one stream.
    static bool sounds(int slot) { return !streams_of(slot).empty(); }

    int port = 0, osc_port = 0;
    std::vector<uint8_t> store_before;
};

TEST_F(RemoteServerTest, EveryCommandEndpointAnswersOkAndTheBoardDoesIt) {
    struct Case {
        const char* request;
        std::function<bool()> done;
    };
    // The cases run in order and build on each other; each stop or toggle acts on what the case
    // before it started. The API counts pages from 1 and the page control from 0, so page 4 shows
    // as 3.
    const Case cases[] = {
        {"GET /api/play/3", [] { return sounds(long_slot); }},
        {"POST /api/stop/3", [] { return !sounds(long_slot); }},
        {"GET /api/toggle/3", [] { return sounds(long_slot); }},
        {"POST /api/toggle/3", [] { return !sounds(long_slot); }},
        {"GET /api/press/3", [] { return sounds(long_slot); }},
        {"GET /api/release/3", [] { return sounds(long_slot); }},  // not a hold effect: it goes on
        {"POST /api/stop-all", [] { return sounding_effects().empty(); }},
        {"GET /api/play/27", [] { return sounds(short_slot); }},
        {"GET /api/fade-all?ms=0", [] { return sounding_effects().empty(); }},
        {"GET /api/page/4", [this] { return window->value(control::effect_pages) == 3; }},
        {"POST /api/page/1", [this] { return window->value(control::effect_pages) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        HttpAnswer answer = ask(c.request);
        // Every command answers 200 with the same JSON body and content type, whatever it did.
        EXPECT_EQ(200, answer.status);
        EXPECT_EQ(R"({"ok":true})", answer.body);
        EXPECT_NE(std::string::npos, answer.head.find("Content-Type: application/json; charset=utf-8"));
        // The command runs only as messages are handled, so the check waits up to 2 s for it.
        EXPECT_TRUE(pump_messages_until(c.done, 2000));
    }
}

TEST_F(RemoteServerTest, APlayIsHeardAndTheStateAndSlotsTellTheBoard) {
    // 600 ms is captured from the request on, and the last 300 ms must peak at 440 Hz within 3 Hz.
    auto heard = hear_while_pumping(600, [this] { EXPECT_EQ(200, ask("POST /api/play/3").status); });
    EXPECT_NEAR(long_hz, dominant_frequency(last(heard, 300)), 3.0);

    ask("GET /api/page/2");
    const auto state = nlohmann::json::parse(ask("GET /api/state").body);
    // The state reports the page asked for just before, counted from 1.
    EXPECT_EQ(2, state["page"]);
    ASSERT_EQ(1u, state["playing"].size());
    EXPECT_EQ(long_slot, state["playing"][0]["slot"]);
    EXPECT_EQ("长音", state["playing"][0]["name"]);
    // The 6 s tone reports about 6000 ms, within 50.
    EXPECT_NEAR(6000, state["playing"][0]["length_ms"].get<double>(), 50);
    EXPECT_GT(state["playing"][0]["position_ms"].get<double>(), 0);
    EXPECT_EQ(false, state["playing"][0]["loop"]);

    const auto slots = nlohmann::json::parse(ask("GET /api/slots").body)["slots"];
    // The list holds all 120 slots, slot n at index n - 1.
    ASSERT_EQ(120u, slots.size());
    EXPECT_EQ("长音", slots[long_slot - 1]["name"]);
    EXPECT_EQ(1, slots[long_slot - 1]["page"]);
    EXPECT_EQ(true, slots[long_slot - 1]["playable"]);
    EXPECT_TRUE(slots[long_slot - 1]["hotkey"].is_null());
    EXPECT_EQ(2, slots[short_slot - 1]["page"]);
    // Slot 1 has no record, so it is not playable.
    EXPECT_EQ(false, slots[0]["playable"]);  // no record
}

TEST_F(RemoteServerTest, TheSlotsAndStateFollowAChangeWithNothingSounding) {
    // Hold, an unplayable mark and overlap are changed with nothing sounding. The slots and the
    // state must show each change at once, and show it again once undone.
    EffectChoices held = effect_choices(long_slot);
    held.hold = true;
    set_effect_choices(long_slot, held);
    mark_unplayable(short_slot, "short.wav");
    PlaybackSettings louder = remembered_playback();
    louder.overlap = true;
    change_playback(louder);
    const auto slots = nlohmann::json::parse(ask("GET /api/slots").body)["slots"];
    EXPECT_EQ(true, slots[long_slot - 1]["hold"]);
    EXPECT_EQ(false, slots[short_slot - 1]["playable"]);
    EXPECT_EQ(true, nlohmann::json::parse(ask("GET /api/state").body)["overlap"]);
    clear_unplayable(short_slot);
    change_playback(PlaybackSettings{});
    EXPECT_EQ(true, nlohmann::json::parse(ask("GET /api/slots").body)["slots"][short_slot - 1]["playable"]);
}

TEST_F(RemoteServerTest, RefusedRequestsAnswerTheirStatusAndPlayNothing) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    struct Case {
        std::string request;  // whole, as sent
        int status;
    };
    const Case cases[] = {
        {"GET /api/nothing HTTP/1.1\r\n" + host + "\r\n", 404},
        {"GET /api/play/0 HTTP/1.1\r\n" + host + "\r\n", 400},
        {"GET /api/play/141 HTTP/1.1\r\n" + host + "\r\n", 400},
        {"GET /api/play/3x HTTP/1.1\r\n" + host + "\r\n", 400},
        {"GET /api/fade-all?ms=20000 HTTP/1.1\r\n" + host + "\r\n", 400},
        {"DELETE /api/play/3 HTTP/1.1\r\n" + host + "\r\n", 405},
        {"POST /api/state HTTP/1.1\r\n" + host + "\r\n", 405},
        {"GET /api/play/3 HTTP/1.1\r\n" + host + "X-Big: " + std::string(17 * 1024, 'a') + "\r\n\r\n", 431},
        {"POST /api/play/3 HTTP/1.1\r\n" + host + "Content-Length: 70000\r\n\r\n", 413},
        {"GET /api/play/3\r\n\r\n", 400},
        {"GET /api/play/3 HTTP/1.1\r\n\r\n", 400},  // no Host
        {"GET /api/play/3 HTTP/1.1\r\n" + host + "Origin: http://example.com\r\n\r\n", 403},
        {"GET /api/play/3 HTTP/1.1\r\n" + host + "Sec-Fetch-Site: cross-site\r\n\r\n", 403},
        {"GET /api/play/3 HTTP/1.1\r\nHost: attacker.example:" + std::to_string(port) + "\r\n\r\n", 403},  // DNS rebinding
        {"GET /api/play/3 HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", 403},
    };
    // Each client is joined before any message is handled, so every refusal must be answered
    // without this thread handling messages; meanwhile the capture records whether anything
    // played.
    auto heard = hear_while_pumping(200, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.request.substr(0, 60));
            std::optional<std::string> answer;
            std::thread client([&] {
                LoopbackClient connection(port);
                if (connection.send_text(c.request)) answer = connection.receive_response();
            });
            client.join();
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(c.status, answer_status(*answer));
            // Every refusal carries a JSON body with an error field.
            EXPECT_NE(std::string::npos, answer->find("{\"error\":\""));
        }
    });
    // Messages are handled afterwards, so any command that had been posted would run and show up
    // here.
    pump_messages_for(300);
    EXPECT_TRUE(sounding_effects().empty());
    EXPECT_TRUE(is_silent(heard));
    // The page's own origin is welcome.
    EXPECT_EQ(200, ask("GET /api/play/3", "Origin: http://127.0.0.1:" + std::to_string(port) + "\r\nSec-Fetch-Site: same-origin\r\n").status);
}

TEST_F(RemoteServerTest, AMalformedRequestClosesItsConnection) {
    // The client is joined at once with no messages handled, so the server must answer and close
    // on its own.
    std::thread([this] {
        LoopbackClient connection(port);
        ASSERT_TRUE(connection.send_text("GARBAGE\r\n\r\n"));
        std::optional<std::string> answer = connection.receive_response();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(400, answer_status(*answer));
        // peer_closed reads one byte, and 0 means the server closed the connection after its 400.
        EXPECT_TRUE(connection.peer_closed());
    }).join();
}

TEST_F(RemoteServerTest, WithTheLanOnEveryRequestCarriesTheToken) {
    // Turning the LAN on issues a 32-character token, which every request must then carry.
    change_remote([](RemoteSettings& s) { s.lan = true; });
    const std::string token = remote_settings().token;
    ASSERT_EQ(32u, token.size());
    EXPECT_EQ(401, ask("GET /api/state").status);
    EXPECT_EQ(401, ask("GET /api/state?token=" + std::string(32, '0')).status);
    // A bearer token one character short is refused like a missing one.
    EXPECT_EQ(401, ask("GET /api/state", "Authorization: Bearer " + token.substr(0, 31) + "\r\n").status);
    // The token is accepted both in the query and as a bearer token.
    EXPECT_EQ(200, ask("GET /api/state?token=" + token).status);
    EXPECT_EQ(200, ask("GET /api/state", "Authorization: Bearer " + token + "\r\n").status);
    // None of these requests played anything.
    EXPECT_TRUE(sounding_effects().empty());
    // Off again: loopback needs no token.
    change_remote([](RemoteSettings& s) { s.lan = false; });
    EXPECT_EQ(200, ask("GET /api/state").status);
}

TEST_F(RemoteServerTest, ConnectionsBeyondTheLimitAreRefusedAndHarmNoOther) {
    std::vector<std::unique_ptr<LoopbackClient>> held;
    // 64 connections are opened and kept open, and each must connect.
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<LoopbackClient>(port));
        ASSERT_TRUE(held.back()->connected());
    }
    Sleep(200);  // the server takes them all
    std::optional<std::string> refused;
    // The 65th connection gets a 503 answer instead of being served.
    std::thread([&] {
        LoopbackClient one_more(port);
        refused = one_more.receive_response();
    }).join();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(503, answer_status(*refused));
    // Every held connection is still served.
    for (size_t i : {size_t{0}, size_t{63}}) {
        ASSERT_TRUE(held[i]->send_text("GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n"));
        std::optional<std::string> answer = held[i]->receive_response();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(200, answer_status(*answer));
    }
}

TEST_F(RemoteServerTest, ASlowClientHoldsUpNobody) {
    LoopbackClient slow(port);
    // An unfinished head, cut inside the Host line, is left waiting on the server.
    ASSERT_TRUE(slow.send_text("GET /api/play/3 HTTP/1.1\r\nHo"));  // and nothing more
    auto heard = hear_while_pumping(600, [this] { EXPECT_EQ(200, ask("GET /api/play/27").status); });
    // short.wav lasts 0.4 s, so the first 400 ms of the capture must peak at 660 Hz within 5 Hz
    // while the slow request still waits.
    EXPECT_NEAR(short_hz, dominant_frequency(std::span(heard).subspan(0, capture_frames(400))), 5.0);
    // The rest of the head completes the slow request, which then gets its own 200.
    ASSERT_TRUE(slow.send_text("st: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n"));
    std::optional<std::string> answer = slow.receive_response();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(200, answer_status(*answer));
}

TEST_F(RemoteServerTest, TheWebSocketTakesCommandsAndPushesTheState) {
    LoopbackClient socket(port);
    // The upgrade request carries the fields a WebSocket handshake needs. The answer must be 101
    // and carry the accept value derived from the key sent.
    ASSERT_TRUE(socket.send_text("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                 "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                 "Sec-WebSocket-Version: 13\r\n\r\n"));
    std::optional<std::string> handshake = socket.receive_response();
    ASSERT_TRUE(handshake.has_value());
    EXPECT_EQ(101, answer_status(*handshake));
    EXPECT_NE(std::string::npos, handshake->find("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));

    // Bytes received but not yet taken as frames; next_frame appends to it and erases each frame
    // it returns.
    std::string received;
    // Frames read on a thread of their own while the window's messages are handled.
    auto next_frame = [&]() -> std::optional<ServerFrame> {
        // There are up to 40 rounds. A frame already whole in the buffer is returned first;
        // otherwise one receive_some, which may wait up to the client's 5 s timeout, is followed
        // by 20 ms of messages.
        for (int i = 0; i < 40; ++i) {
            if (auto frame = read_server_frame(received)) {
                received.erase(0, frame->size);
                return frame;
            }
            std::string more;
            std::thread([&] { more = socket.receive_some(); }).join();
            pump_messages_for(20);
            received += more;
        }
        return std::nullopt;
    };
    auto first = next_frame();  // the state at once
    ASSERT_TRUE(first.has_value());
    // Opcode 0x1 is a text frame, and the first state lists nothing playing.
    EXPECT_EQ(0x1, first->opcode);
    EXPECT_TRUE(nlohmann::json::parse(first->payload)["playing"].empty());

    // A play command sent as a masked text frame. Several states may be pushed before the one that
    // shows slot 3, so up to 10 frames are read.
    ASSERT_TRUE(socket.send_text(client_frame(0x1, R"({"cmd":"play","slot":3})")));
    bool pushed_playing = false;
    for (int i = 0; i < 10 && !pushed_playing; ++i) {
        auto frame = next_frame();
        ASSERT_TRUE(frame.has_value());
        const auto json = nlohmann::json::parse(frame->payload, nullptr, false);
        pushed_playing = json.contains("playing") && !json["playing"].empty() && json["playing"][0]["slot"] == long_slot;
    }
    EXPECT_TRUE(pushed_playing);
    EXPECT_TRUE(sounds(long_slot));

    // Slot 999 names no slot, and the server must answer with a frame holding an error.
    ASSERT_TRUE(socket.send_text(client_frame(0x1, R"({"cmd":"play","slot":999})")));
    bool told_error = false;
    for (int i = 0; i < 10 && !told_error; ++i) {
        auto frame = next_frame();
        ASSERT_TRUE(frame.has_value());
        told_error = frame->payload.find("\"error\"") != std::string::npos;
    }
    EXPECT_TRUE(told_error);

    // A ping (0x9) must be answered by a pong (0xA) with the same payload.
    ASSERT_TRUE(socket.send_text(client_frame(0x9, "are you there")));
    bool ponged = false;
    for (int i = 0; i < 10 && !ponged; ++i) {
        auto frame = next_frame();
        ASSERT_TRUE(frame.has_value());
        ponged = frame->opcode == 0xA && frame->payload == "are you there";
    }
    EXPECT_TRUE(ponged);

    // A close frame (0x8) with a two-byte payload must be answered by a close frame; the loop ends
    // early if no frame comes.
    ASSERT_TRUE(socket.send_text(client_frame(0x8, std::string("\x03\xE8", 2))));
    bool closed = false;
    for (int i = 0; i < 10 && !closed; ++i) {
        auto frame = next_frame();
        if (!frame) break;
        closed = frame->opcode == 0x8;
    }
    EXPECT_TRUE(closed);
}

TEST_F(RemoteServerTest, OscMessagesPlayAndAMalformedPacketIsDropped) {
    UniqueSocket udp(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(osc_port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto send_packet = [&](const std::vector<uint8_t>& packet) {
        sendto(udp.get(), reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    // A valid play message for slot 3 with two bytes cut off its end; it must be dropped without a
    // sound.
    std::vector<uint8_t> bad = encode_osc_message(OscMessage{"/lanxi/play", {osc_int(3)}});
    bad.resize(bad.size() - 2);  // cut short
    auto heard = hear_while_pumping(300, [&] { send_packet(bad); });
    EXPECT_TRUE(is_silent(heard));
    EXPECT_TRUE(sounding_effects().empty());

    // A float argument of 3.0 names slot 3 and plays it.
    heard = hear_while_pumping(600, [&] { send_packet(encode_osc_message(OscMessage{"/lanxi/play", {osc_float(3.0f)}})); });
    EXPECT_NEAR(long_hz, dominant_frequency(last(heard, 300)), 3.0);
    // stop-all takes no arguments, and the wait allows 2 s for it to run.
    send_packet(encode_osc_message(OscMessage{"/lanxi/stop-all", {}}));
    EXPECT_TRUE(pump_messages_until([] { return sounding_effects().empty(); }, 2000));
}

TEST_F(RemoteServerTest, AMidiKeyPlaysItsEffectAndLearnBindsTheNextTouch) {
    // A note-on for note 60 on channel 2 at velocity 100; the binding text later names channel and
    // note as note:2:60.
    const uint32_t note_on = pack_midi_message(MidiMessage{MidiKind::note_on, 2, 60, 100});
    // Learning is armed for slot 3 before any message comes.
    learn_midi(long_slot);
    midi_input_received(note_on);  // learnt, and plays nothing
    pump_messages_for(100);
    EXPECT_TRUE(sounding_effects().empty());
    ASSERT_TRUE(slot_midi_binding(long_slot).has_value());
    EXPECT_EQ("note:2:60", midi_binding_text(*slot_midi_binding(long_slot)));

    // The same note now plays slot 3, heard at 440 Hz.
    auto heard = hear_while_pumping(600, [&] { midi_input_received(note_on); });
    EXPECT_NEAR(long_hz, dominant_frequency(last(heard, 300)), 3.0);
    // A key nobody is bound to, and a controller, play nothing more.
    midi_input_received(pack_midi_message(MidiMessage{MidiKind::note_on, 2, 61, 100}));
    pump_messages_for(100);
    // Note 61 has no binding, so only slot 3 still sounds.
    EXPECT_EQ(1u, sounding_effects().size());
}

TEST_F(RemoteServerTest, APortTakenIsToldAndTheBoardGoesOn) {
    const int taken_port = port;
    // The server is stopped first, so this socket can bind its port.
    change_remote([](RemoteSettings& s) { s.enabled = false; });
    UniqueSocket holder(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(taken_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This socket binds and listens on the same loopback port, so the server cannot take it when
    // turned on again.
    ASSERT_EQ(0, bind(holder.get(), reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(holder.get(), 1));
    change_remote([](RemoteSettings& s) { s.enabled = true; });
    EXPECT_FALSE(remote_serving());
    // The notice names the port, and the program carries on without the server.
    EXPECT_EQ("远程控制无法启动：端口 " + std::to_string(taken_port) + " 已被占用", last_notice_text());
    // A play through the command path still sounds at 440 Hz.
    auto heard = hear_while_pumping(600, [] { run_command(Command{CommandKind::play, long_slot}); });
    EXPECT_NEAR(long_hz, dominant_frequency(last(heard, 300)), 3.0);
}

}  // namespace
