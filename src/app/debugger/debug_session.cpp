/*
 * Serves a Debug Adapter Protocol client for the script debugger. Events from the transport are
 * taken in Serve, requests go through Handle and Dispatch to a method each, and the answers leave
 * through Respond. While scripts run, Poll serves what has arrived without waiting; when the
 * debugger reports a stop, Stopped blocks the script and keeps serving until a request resumes it
 * or the client goes. stopped_ and resumed_ carry that state between the request methods and the
 * waiting loop. Requests are handled on the thread that calls in here, and the transport's thread
 * does no more than poke the debugger.
 */
#include "app/debugger/debug_session.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/debugger/dap_transport.h"
#include "binding/source_names.h"
#include "engine/base/json_limits.h"
#include "engine/base/log.h"

namespace hollin::app {

namespace {
namespace fs = std::filesystem;
// One JSON type for what comes and what goes: a request's source is sent back as it came.
using Json = nlohmann::ordered_json;
using Request = Json;
using binding::ResumeAction;

// All scripts are presented to the client as one thread, so its id is a constant.
constexpr int kThreadId = 1;
// The longest wait before Stopped looks again at whether a client is attached.
constexpr auto kStoppedWait = std::chrono::milliseconds(250);

/// A request's error, answered with success false and its text.
struct RequestError {
    std::string message;
};

// A missing key and a value of another type both give the fallback, so a malformed request does
// not throw here.
std::string Str(const Request& j, const char* key, std::string fallback = {}) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only JSON integers count: 3 is read, while 3.0 and "3" give nullopt.
std::optional<long long> Int(const Request& j, const char* key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<long long>();
}

// Returns a reference into j or to one shared empty object, so callers can look up keys without a
// check. The reference is good for as long as j lives.
const Request& Obj(const Request& j, const char* key) {
    static const Request kEmpty = Request::object();
    if (!j.is_object()) return kEmpty;
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : kEmpty;
}

// These strings are the protocol's own stop reasons. The last return serves a value outside the
// enumeration.
const char* ReasonName(binding::StopReason r) {
    switch (r) {
        case binding::StopReason::Breakpoint:
            return "breakpoint";
        case binding::StopReason::Step:
            return "step";
        case binding::StopReason::Pause:
            return "pause";
        case binding::StopReason::Exception:
            return "exception";
    }
    return "pause";
}
}  // namespace

// Holds the debugger, the connection and the session's state; DebugSession forwards its calls to
// it.
class DebugSession::Impl {
  public:
    Impl(DebugSession& owner, std::uint16_t port, std::vector<std::string> loose_roots)
        : debugger_(owner), transport_(port), loose_roots_(std::move(loose_roots)) {
        // Runs on the transport's thread after each queued event, so that a running script gets to
        // Poll.
        transport_.SetNotify([this] { debugger_.Poke(); });
        // Makes the loose roots known before a client attaches.
        ApplyRoots();
    }

    // ---- the loop

    /// Serves what has arrived (waiting up to `wait` for the first event).
    void Serve(std::chrono::milliseconds wait) {
        // Only the first call waits. After that the queue is emptied without waiting, so a burst
        // of requests is answered in one go.
        for (auto event = transport_.Next(wait); event;
             event = transport_.Next(std::chrono::milliseconds(0))) {
            switch (event->kind) {
                case DapTransport::Event::Kind::Connected:
                    engine::Log::Info("debugger: a client connected");
                    break;
                case DapTransport::Event::Kind::Disconnected:
                    engine::Log::Info("debugger: the client went: " + event->text);
                    ClientGone();
                    break;
                case DapTransport::Event::Kind::Message:
                    Handle(event->text);
                    break;
            }
            // Events still in the queue stay there for a later call.
            if (stopped_ && resumed_) return;  // the client resumed: the script goes on first
        }
    }

    // Forgets what belonged to the client and lets a stopped script go on, since nobody is left to
    // resume it. A client that sends "disconnect" passes through here twice, from Handle and again
    // with the Disconnected event, so every step has to bear repeating.
    void ClientGone() {
        debugger_.Detach();
        configured_ = false;
        client_roots_.clear();
        breakpoint_files_.clear();
        ApplyRoots();
        if (stopped_) resumed_ = true;
    }

    // Does not return until the script may continue. resumed_ is cleared before the client hears
    // of the stop, since a value left from the previous stop would end the loop at once.
    void Stopped(const binding::StopInfo& stop) {
        stopped_ = true;
        resumed_ = false;
        Json body = {{"reason", ReasonName(stop.reason)},
                     {"description", stop.description},
                     {"threadId", kThreadId},
                     {"allThreadsStopped", true}};
        if (!stop.breakpoint_ids.empty()) body["hitBreakpointIds"] = stop.breakpoint_ids;
        if (!stop.text.empty()) body["text"] = stop.text;
        // Sent before the loop below, because the client asks for the stack and variables in reply
        // to this event.
        SendEvent("stopped", body);
        while (!resumed_ && debugger_.Attached()) Serve(kStoppedWait);
        stopped_ = false;
    }

    // ---- messages

    void Handle(const std::string& text) {
        Request message;
        try {
            // Text that does not parse has no sequence number to answer, so it is logged and
            // dropped.
            message = engine::ParseBoundedJson(text);
        } catch (const engine::JsonDocumentError& e) {
            engine::Log::Warning(std::string("debugger: a message that is not JSON: ") + e.what());
            return;
        }
        if (Str(message, "type") != "request") return;
        const std::string command = Str(message, "command");
        const long long seq = Int(message, "seq").value_or(0);
        // A reference into message, which has to outlive the dispatch.
        const Request& args = Obj(message, "arguments");
        try {
            // The methods return a body or throw; both ways lead to exactly one response carrying
            // the request's number.
            Json body = Dispatch(command, args);
            Respond(seq, command, true, std::move(body));
        } catch (const RequestError& e) {
            Respond(seq, command, false, Json::object(), e.message);
        } catch (const std::exception& e) {
            Respond(seq, command, false, Json::object(), e.what());
        }
        // Follows the response, as the protocol orders it, and tells the client to send its
        // breakpoints.
        if (command == "initialize") SendEvent("initialized", Json::object());
        if (command == "disconnect") {
            // The response is already posted at this point, and the transport closes after writing
            // it.
            transport_.Disconnect();
            ClientGone();
        }
    }

    Json Dispatch(const std::string& command, const Request& args) {
        if (command == "initialize") return Initialize(args);
        if (command == "attach" || command == "launch") return Attach(args);
        if (command == "setBreakpoints") return SetBreakpoints(args);
        if (command == "setExceptionBreakpoints") return SetExceptionBreakpoints(args);
        // Function breakpoints are not supported: the request succeeds with an empty list and sets
        // nothing.
        if (command == "setFunctionBreakpoints") return {{"breakpoints", Json::array()}};
        if (command == "configurationDone") {
            // Ends the wait in WaitForClient; by now the breakpoints sent earlier have been
            // handled.
            configured_ = true;
            return Json::object();
        }
        if (command == "threads") return {{"threads", {{{"id", kThreadId}, {"name", "scripts"}}}}};
        if (command == "stackTrace") return StackTrace(args);
        if (command == "scopes") return Scopes(args);
        if (command == "variables") return Variables(args);
        if (command == "evaluate") return Evaluate(args);
        if (command == "source") return Source(args);
        if (command == "continue") return Resume(ResumeAction::Continue, {{"allThreadsContinued", true}});
        if (command == "next") return Resume(ResumeAction::StepOver);
        if (command == "stepIn") return Resume(ResumeAction::StepIn);
        if (command == "stepOut") return Resume(ResumeAction::StepOut);
        if (command == "pause") {
            // The reply comes at once. The client learns of the stop itself from the "stopped"
            // event.
            debugger_.RequestPause();
            return Json::object();
        }
        // The work is done in Handle, once this reply has been sent.
        if (command == "disconnect") return Json::object();
        throw RequestError{"the player does not serve the request '" + command + "'"};
    }

    Json Initialize(const Request& args) {
        // Lines count from 1 unless the client says false outright. The contains test has to come
        // first, since indexing a const object with a missing key is undefined.
        lines_from_1_ = !args.contains("linesStartAt1") || args["linesStartAt1"] != false;
        return {
            {"supportsConfigurationDoneRequest", true},
            {"supportsConditionalBreakpoints", true},
            {"supportsHitConditionalBreakpoints", true},
            {"supportsLogPoints", true},
            {"supportsEvaluateForHovers", true},
            {"supportsDelayedStackTraceLoading", true},
            {"exceptionBreakpointFilters",
             {{{"filter", "all"}, {"label", "All script errors"}, {"default", false}},
              {{"filter", "uncaught"}, {"label", "Script errors no caller receives"}, {"default", true}}}}};
    }

    // "launch" lands here too: the player is already running, so there is nothing to start. Roots
    // from an earlier attach are replaced, and entries that are not strings are skipped.
    Json Attach(const Request& args) {
        client_roots_.clear();
        if (auto it = args.find("sourceRoots"); it != args.end() && it->is_array())
            for (const auto& r : *it)
                if (r.is_string()) client_roots_.push_back(r.get<std::string>());
        if (const std::string root = Str(args, "sourceRoot"); !root.empty()) client_roots_.push_back(root);
        ApplyRoots();
        debugger_.Attach();
        debugger_.SetErrorStops(false, true);  // the filters' defaults, until the client sets its own
        return Json::object();
    }

    // The client's roots come before the loose ones, in the same order that SourceOf searches.
    void ApplyRoots() {
        std::vector<std::string> roots = client_roots_;
        roots.insert(roots.end(), loose_roots_.begin(), loose_roots_.end());
        debugger_.SetSourceRoots(roots);
    }

    /// The file a request's source names: its path, or the script of a source reference.
    std::string FileOf(const Request& source) {
        // A positive reference wins over a path. The number must be one that SourceOf handed out;
        // others are refused.
        if (auto ref = Int(source, "sourceReference"); ref && *ref > 0) {
            auto it = chunk_of_ref_.find(*ref);
            if (it == chunk_of_ref_.end()) throw RequestError{"no source " + std::to_string(*ref)};
            return it->second;
        }
        const std::string path = Str(source, "path");
        if (path.empty()) throw RequestError{"the source names no path"};
        // Normalised, so that different spellings of a path lead to the same breakpoints.
        return binding::NormalisedSourcePath(path);
    }

    // The request carries the whole set for one file and replaces what was there, so an empty list
    // clears the file.
    Json SetBreakpoints(const Request& args) {
        const Request& source = Obj(args, "source");
        const std::string file = FileOf(source);
        std::vector<binding::SourceBreakpoint> wanted;
        if (auto it = args.find("breakpoints"); it != args.end() && it->is_array()) {
            for (const auto& b : *it) {
                binding::SourceBreakpoint sb;
                sb.line = static_cast<int>(Int(b, "line").value_or(0)) + (lines_from_1_ ? 0 : 1);
                sb.condition = Str(b, "condition");
                sb.hit_condition = Str(b, "hitCondition");
                sb.log_message = Str(b, "logMessage");
                wanted.push_back(std::move(sb));
            }
        }
        const auto states = debugger_.SetBreakpoints(file, wanted);
        // SourceOf uses this set to give a script the path under which the client knows it.
        if (wanted.empty())
            breakpoint_files_.erase(file);
        else
            breakpoint_files_.insert(file);
        Json list = Json::array();
        for (const auto& s : states) {
            // The debugger's line is reported, not the requested one, so the client shows the
            // breakpoint where it was placed.
            Json b = {{"id", s.id}, {"verified", s.verified}, {"line", Line(s.line)}, {"source", source}};
            if (!s.message.empty()) b["message"] = s.message;
            list.push_back(std::move(b));
        }
        return {{"breakpoints", list}};
    }

    Json SetExceptionBreakpoints(const Request& args) {
        bool all = false, uncaught = false;
        if (auto it = args.find("filters"); it != args.end() && it->is_array())
            for (const auto& f : *it) {
                // A filter that is not a string compares unequal and is ignored. The list is
                // complete: a filter it leaves out is switched off, and an empty one turns both
                // off.
                all = all || f == "all";
                uncaught = uncaught || f == "uncaught";
            }
        debugger_.SetErrorStops(all, uncaught);
        return Json::object();
    }

    int Line(int line) const { return lines_from_1_ ? line : line - 1; }

    // Guards the requests about frames and variables, which have meaning only while a script is
    // held in Stopped. The throw turns into a failed response.
    void RequireStop() const {
        if (!stopped_) throw RequestError{"the scripts are running: pause them first"};
    }

    /// The client's view of a script: its own file where one is known, else a source reference.
    Json SourceOf(const std::string& chunk) {
        // Tries three answers in order: a file under one of the roots, a file the client has set
        // breakpoints in, and last a number with which the client can fetch the text through
        // Source.
        const std::string name = fs::path(chunk).filename().string();
        std::vector<std::string> roots = client_roots_;
        roots.insert(roots.end(), loose_roots_.begin(), loose_roots_.end());
        for (const std::string& root : roots) {
            std::error_code ec;
            // With root "/game/src" and chunk "ui/menu.lua" this is "/game/src/ui/menu.lua". The
            // first root that has such a file wins.
            const fs::path path = fs::path(root) / chunk;
            if (fs::is_regular_file(path, ec))
                return {{"name", name}, {"path", path.lexically_normal().string()}};
        }
        // Serves scripts that are not found under a root although the client has the file open.
        for (const std::string& file : breakpoint_files_)
            if (binding::FileIsScript(file, chunk, debugger_.SourceRoots()))
                return {{"name", name}, {"path", file}};
        // The size is taken before the insertion, so the first script gets 1, and 0 keeps its
        // protocol meaning of no reference. A known chunk keeps its number, and entries are not
        // removed, so a number stays good for the whole session.
        auto [it, added] = ref_of_chunk_.emplace(chunk, static_cast<long long>(ref_of_chunk_.size()) + 1);
        if (added) chunk_of_ref_[it->second] = chunk;
        return {{"name", chunk}, {"sourceReference", it->second}, {"origin", "the game's scripts"}};
    }

    Json StackTrace(const Request& args) {
        RequireStop();
        const auto frames = debugger_.Frames();
        // A negative start counts as 0, and levels of 0 or none means all the rest. With 10
        // frames, start 2 and levels 3 give frames 2, 3 and 4; totalFrames still says 10, so the
        // client can ask for more.
        const long long start = std::max(0LL, Int(args, "startFrame").value_or(0));
        const long long levels = Int(args, "levels").value_or(0);
        Json list = Json::array();
        for (long long i = start; i < static_cast<long long>(frames.size()); ++i) {
            if (levels > 0 && i >= start + levels) break;
            const auto& f = frames[static_cast<std::size_t>(i)];
            // A frame without a line reports 0. The column is always the first, in the client's
            // own counting.
            Json frame = {
                {"id", f.id}, {"name", f.name}, {"line", f.line > 0 ? Line(f.line) : 0}, {"column", Line(1)}};
            if (!f.chunk.empty()) frame["source"] = SourceOf(f.chunk);
            if (!f.game_code) frame["presentationHint"] = "subtle";
            list.push_back(std::move(frame));
        }
        return {{"stackFrames", list}, {"totalFrames", frames.size()}};
    }

    Json Scopes(const Request& args) {
        RequireStop();
        Json list = Json::array();
        // The "Globals" scope is marked expensive, which asks the client not to fetch its contents
        // until the user opens it.
        for (const auto& s : debugger_.Scopes(static_cast<int>(Int(args, "frameId").value_or(0))))
            list.push_back(
                {{"name", s.name}, {"variablesReference", s.reference}, {"expensive", s.name == "Globals"}});
        return {{"scopes", list}};
    }

    Json Variables(const Request& args) {
        RequireStop();
        const auto vars = debugger_.Variables(static_cast<int>(Int(args, "variablesReference").value_or(0)));
        // Pages the same way as the stack trace: a count of 0 or none returns everything from
        // start on.
        const long long start = std::max(0LL, Int(args, "start").value_or(0));
        const long long count = Int(args, "count").value_or(0);
        Json list = Json::array();
        for (long long i = start; i < static_cast<long long>(vars.size()); ++i) {
            if (count > 0 && i >= start + count) break;
            const auto& v = vars[static_cast<std::size_t>(i)];
            list.push_back({{"name", v.name},
                            {"value", v.value},
                            {"type", v.type},
                            {"variablesReference", v.reference}});
        }
        return {{"variables", list}};
    }

    Json Evaluate(const Request& args) {
        RequireStop();
        std::optional<int> frame;
        // Without a frame id the debugger receives nullopt and not frame 0, so the two cases stay
        // distinct.
        if (auto id = Int(args, "frameId")) frame = static_cast<int>(*id);
        const auto result = debugger_.Evaluate(frame, Str(args, "expression"));
        // On failure the value holds the error text, which becomes the response's message.
        if (!result.ok) throw RequestError{result.value};
        return {{"result", result.value}, {"type", result.type}, {"variablesReference", result.reference}};
    }

    Json Source(const Request& args) {
        std::string chunk;
        // The reference may stand at the top level or inside the source object, and the top level
        // is tried first. Numbers start at 1, so the 0 of a missing one matches no script. No stop
        // is needed for this request.
        long long ref = Int(args, "sourceReference").value_or(0);
        if (ref <= 0) ref = Int(Obj(args, "source"), "sourceReference").value_or(0);
        if (auto it = chunk_of_ref_.find(ref); it != chunk_of_ref_.end()) chunk = it->second;
        if (chunk.empty()) throw RequestError{"no source " + std::to_string(ref)};
        auto text = debugger_.SourceText(chunk);
        if (!text) throw RequestError{"the script " + chunk + " cannot be read"};
        return {{"content", *text}, {"mimeType", "text/x-lua"}};
    }

    // While scripts run this does nothing and still succeeds. At a stop, resumed_ ends both Serve
    // and the loop in Stopped, but only after Handle has sent the response, so the client has its
    // answer before the script moves.
    Json Resume(ResumeAction action, Json body = Json::object()) {
        if (stopped_) {
            debugger_.Resume(action);
            resumed_ = true;
        }
        return body;
    }

    // ---- output

    void Respond(long long request_seq, const std::string& command, bool success, Json body,
                 const std::string& message = {}) {
        // Responses and events draw from one counter, so the client sees a single rising sequence.
        Json r = {{"seq", ++seq_},      {"type", "response"}, {"request_seq", request_seq},
                  {"success", success}, {"command", command}, {"body", std::move(body)}};
        if (!success) r["message"] = message;
        // Script strings may hold any bytes. With replace, invalid UTF-8 becomes the replacement
        // character; the default handler would throw.
        transport_.Send(r.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    void SendEvent(const std::string& event, Json body) {
        Json e = {{"seq", ++seq_}, {"type", "event"}, {"event", event}, {"body", std::move(body)}};
        transport_.Send(e.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    // The debugger is made first and goes last: the transport's thread, which pokes it, is gone by then.
    binding::ScriptDebugger debugger_;
    DapTransport transport_;
    std::vector<std::string> loose_roots_;
    std::vector<std::string> client_roots_;
    // Normalised paths of the files that have breakpoints at present.
    std::set<std::string> breakpoint_files_;
    std::map<std::string, long long> ref_of_chunk_;
    std::map<long long, std::string> chunk_of_ref_;
    long long seq_ = 0;
    // True from "configurationDone" until the client goes.
    bool configured_ = false;
    bool lines_from_1_ = true;
    // stopped_ is true while Stopped holds the script. resumed_ counts only during that time and
    // may keep its old value in between.
    bool stopped_ = false;
    bool resumed_ = false;
};

DebugSession::DebugSession(std::uint16_t port, std::vector<std::string> loose_roots)
    : impl_(std::make_unique<Impl>(*this, port, std::move(loose_roots))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
DebugSession::~DebugSession() = default;

std::uint16_t DebugSession::Port() const {
    return impl_->transport_.Port();
}

// Waits without a time limit. A client that leaves before it has finished configuring does not end
// the wait; the next one can.
void DebugSession::WaitForClient() {
    while (!impl_->configured_) impl_->Serve(std::chrono::milliseconds(100));
}

// Tells the client how the run ended and gives the messages time to leave, since destroying the
// transport drops what is unwritten.
void DebugSession::RunEnded(int exit_code) {
    if (!impl_->debugger_.Attached()) return;
    impl_->SendEvent("exited", {{"exitCode", exit_code}});
    impl_->SendEvent("terminated", Json::object());
    impl_->transport_.Disconnect();
    // What was sent goes out before the transport closes.
    for (int i = 0; i < 20; ++i) {
        // Each pass takes one event or waits 50 ms, so a silent client holds the exit up for about
        // a second (20 times 50 ms). Requests arriving now are discarded.
        auto e = impl_->transport_.Next(std::chrono::milliseconds(50));
        if (e && e->kind == DapTransport::Event::Kind::Disconnected) break;
    }
}

void DebugSession::Stopped(binding::ScriptDebugger&, const binding::StopInfo& stop) {
    impl_->Stopped(stop);
}

void DebugSession::Logpoint(std::string_view text, std::string_view chunk, int line) {
    Json body = {{"category", "console"}, {"output", std::string(text) + "\n"}};
    // A message without a script is sent as plain console output, with no place to jump to.
    if (!chunk.empty()) {
        body["source"] = impl_->SourceOf(std::string(chunk));
        body["line"] = impl_->Line(line);
    }
    impl_->SendEvent("output", std::move(body));
}

void DebugSession::Poll(binding::ScriptDebugger&) {
    // During a stop the loop in Stopped takes the events; serving them here as well would handle
    // one request in the middle of another.
    if (!impl_->stopped_) impl_->Serve(std::chrono::milliseconds(0));
}

}  // namespace hollin::app
