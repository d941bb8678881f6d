// 200 concurrent small GET requests to a local HTTP server, through the web worker: requests per
// second (items_per_second). Connections per host are capped at the server's thread pool size.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/web_client.h"
#include "engine/web/web_request.h"

namespace {

using namespace std::chrono_literals;
using hollin::engine::Ref;
using hollin::engine::WebClient;
using hollin::engine::WebRequest;

constexpr int kRequests = 200;

void BM_WebRequests200Concurrent(benchmark::State& state) {
    httplib::Server server;
    server.set_tcp_nodelay(true);
    // Connections are kept for the whole run: the server's default of 5 requests per connection
    // makes the client reconnect in bursts that overflow its short listen backlog (1 s retries).
    server.set_keep_alive_max_count(100000);
    const std::string body(256, 'x');
    server.Get("/small",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    WebClient::SetMaxHostConnections(static_cast<long>(state.range(0)));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/small";

    std::size_t failed = 0;
    for (auto _ : state) {
        std::vector<Ref<WebRequest>> requests;
        requests.reserve(kRequests);
        for (int i = 0; i < kRequests; ++i) {
            requests.push_back(WebRequest::Get(url));
            requests.back()->Send();
        }
        if (!WebClient::WaitAll(60s)) state.SkipWithError("requests did not finish");
        for (const auto& r : requests) failed += r->responseCode() != 200;
    }
    state.counters["failed"] = static_cast<double>(failed);
    state.SetItemsProcessed(state.iterations() * kRequests);

    WebClient::Shutdown();  // closes kept-alive connections so the server stops at once
    WebClient::SetMaxHostConnections(0);
    server.stop();
    thread.join();
}
BENCHMARK(BM_WebRequests200Concurrent)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
