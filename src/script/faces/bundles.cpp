/*
 * Lets scripts load bundles and the application's built-in resources, and read the assets they get
 * from them. A bundle is opened from a file or a URL, then asked for assets by name or for all of
 * them at once, and finally unloaded. BundleRequest shows the progress and outcome of a load, and
 * hands over the bundle through a property.
 */
#include "script/faces/faces.h"

#include <string>

#include "binding/binding.h"
#include "engine/base/asset.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_request.h"
#include "engine/bundles/resources.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::FunctionRef;
using namespace engine;

}  // namespace

void RegisterBundleFaces(ClassRegistry& r) {
    // Registered ahead of the classes that name it as their base, which include AudioClip in the
    // audio registration that runs later.
    r.Class<Asset>("Asset").Base<Object>();
    // `bytes` builds a new binding::Bytes from the whole content at each read, so a script that
    // needs it repeatedly should keep the result.
    r.Class<TextAsset>("TextAsset")
        .Base<Asset>()
        .Property("text", [](const TextAsset& a) { return a.text(); })
        .Property("bytes",
                  [](const TextAsset& a) { return binding::Bytes(a.bytes().begin(), a.bytes().end()); });
    r.Class<DocumentAsset>("DocumentAsset").Base<Asset>().Property("text", [](const DocumentAsset& a) {
        return a.text();
    });
    r.Class<Texture2D>("Texture2D")
        .Base<Asset>()
        .Property("width", [](const Texture2D& t) { return t.width(); })
        .Property("height", [](const Texture2D& t) { return t.height(); });
    // Load(path): the built-in resource at `path` (no extension), or nil.
    r.StaticClass("Resources").Static("Load", [](const std::string& path) {
        // The predicate accepts whatever asset it is shown, so scripts choose by path alone and
        // cannot ask for a type.
        return Resources::Load(path, [](const Asset&) { return true; });
    });

    // Unload takes a plain bool rather than an optional one, so there is no default here for
    // whether loaded assets are destroyed: the script has to decide.
    r.Class<Bundle>("Bundle")
        .Base<Object>()
        .Static("LoadFromFile", [](const std::string& path) { return Bundle::LoadFromFile(path); })
        .Static("LoadFromFileAsync", [](const std::string& path) { return Bundle::LoadFromFileAsync(path); })
        .Static("LoadFromUrl", [](const std::string& url) { return Bundle::LoadFromUrl(url); })
        .Property("builtName", [](const Bundle& b) { return b.builtName(); })
        .Property("isScene", [](const Bundle& b) { return b.isScene(); })
        .Property("source", [](const Bundle& b) { return b.source(); })
        .Method("GetAllAssetNames", [](const Bundle& b) { return b.assetNames(); })
        .Method("Contains", [](const Bundle& b, const std::string& name) { return b.Contains(name); })
        .Method("LoadAsset", [](Bundle& b, const std::string& name) { return b.LoadAsset(name); })
        .Method("LoadAllAssets", [](Bundle& b) { return b.LoadAllAssets(); })
        .Method("Unload", [](Bundle& b, bool destroy_loaded) { b.Unload(destroy_loaded); });

    // There are only getters here: a script can watch a request but not cancel it or wait on it
    // through this class. The two flags tell network errors from HTTP ones, and responseCode is
    // widened to a double, so 404 reaches the script as the number 404.
    r.Class<BundleRequest>("BundleRequest")
        .Base<Object>()
        .Property("isDone", [](const BundleRequest& q) { return q.isDone(); })
        .Property("progress", [](const BundleRequest& q) { return q.progress(); })
        .Property("error", [](const BundleRequest& q) { return q.error(); })
        .Property("isNetworkError", [](const BundleRequest& q) { return q.isNetworkError(); })
        .Property("isHttpError", [](const BundleRequest& q) { return q.isHttpError(); })
        .Property("responseCode",
                  [](const BundleRequest& q) { return static_cast<double>(q.responseCode()); })
        .Property("bundle", [](const BundleRequest& q) { return q.bundle(); });
}

}  // namespace hollin::script
