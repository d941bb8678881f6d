// Util: device and network facts, host-addressed web requests, and the log.

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/base/log.h"
#include "engine/web/web_request.h"
#include "script/util/util.h"

#include "engine/app/screen.h"

namespace hollin::script {

namespace {

std::string Trimmed(std::string s) {
    const char* space = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    const std::size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

struct AddrInfoDeleter {
    void operator()(addrinfo* ai) const { freeaddrinfo(ai); }
};

/// The language part of a locale name ("zh_CN.UTF-8" -> "zh", region "CN"), from the first of
/// LC_ALL, LC_MESSAGES and LANG that is set.
std::pair<std::string, std::string> LocaleLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string locale(v);
        locale = locale.substr(0, locale.find_first_of(".@"));
        const std::size_t sep = locale.find_first_of("_-");
        std::string lang = locale.substr(0, sep);
        std::string region = sep == std::string::npos ? std::string() : locale.substr(sep + 1);
        for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return {lang, region};
    }
    return {};
}

}  // namespace

bool Util::NetAvailable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
    return engine::Application::internetReachability() ==
           engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string Util::GetAddressIP() {
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* raw = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &raw) != 0 || !raw) return {};
    std::unique_ptr<addrinfo, AddrInfoDeleter> list(raw);
    std::string last;
    for (const addrinfo* ai = list.get(); ai; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || !ai->ai_addr) continue;
        std::array<char, INET_ADDRSTRLEN> text{};
        const auto* in = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size())) last = text.data();
    }
    return last;
}

std::string Util::GetMacAddress() {
    std::ifstream in("/sys/class/net/wlan0/address");
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Trimmed(text.str());
}

std::string Util::GetDeviceType() {
    return engine::SystemInfo::deviceModel();
}

std::string Util::GetOperatingSystem() {
    return engine::SystemInfo::operatingSystem();
}

std::string Util::GetDeviceUniqueIdentifier() {
    return engine::SystemInfo::deviceUniqueIdentifier();
}

std::string Util::GetSystemLangugeStr() {
    static const std::pair<const char*, const char*> kNames[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
        {"he", "Hebrew"},        {"is", "Icelandic"},     {"id", "Indonesian"}, {"it", "Italian"},
        {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},
        {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},    {"sh", "SerboCroatian"},
        {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hu", "Hungarian"},
    };
    const auto [lang, region] = LocaleLanguage();
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT")
            return "ChineseTraditional";
        return "ChineseSimplified";
    }
    // "C" and "POSIX" are the untranslated system locale, which speaks English.
    if (lang == "c" || lang == "posix") return "English";
    for (const auto& [code, name] : kNames)
        if (lang == code) return name;
    return "Unknown";
}

void Util::ShakeScreen() {
    // A desktop has no vibrator: a window shakes its view instead; headless there is nothing to shake.
    if (engine::Application::isBatchMode())
        engine::Log::Info("ShakeScreen: this device has no vibrator");
    else
        engine::Screen::Shake();
}

engine::Ref<engine::WebRequest> Util::CreateHostWWW(const std::string& url, const std::string& ip) {
    const std::size_t slashes = url.find("//");
    if (slashes == std::string::npos) throw std::invalid_argument("CreateHostWWW: '" + url + "' has no host");
    const std::size_t host_at = slashes + 2;
    const std::size_t host_end = std::min(url.find('/', host_at), url.size());
    const std::string host = url.substr(host_at, host_end - host_at);
    if (host.empty()) throw std::invalid_argument("CreateHostWWW: '" + url + "' has no host");
    const std::string target = url.substr(0, host_at) + ip + url.substr(host_end);
    auto request = engine::WebRequest::Get(target);
    request->SetRequestHeader("Host", host);
    request->Send();
    return request;
}

void Util::Log(std::string_view str) {
    engine::Log::Info(str);
}
void Util::LogWarning(std::string_view str) {
    engine::Log::Warning(str);
}
void Util::LogError(std::string_view str) {
    engine::Log::Error(str);
}

}  // namespace hollin::script
