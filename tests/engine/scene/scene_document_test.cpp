/*
 * Checks how JSON object trees become scene objects and turn back into JSON, and how whole scenes
 * replace one another. The tree tests parse text with ParseDocument, hand the result to
 * BuildTemplate, then read, copy or save what comes out; bad text takes the same path and must end
 * in a SceneDocumentError. The scene tests register parsed documents under a name with
 * SceneManager, request a switch and run frames, since LoadScene and LoadSceneAsync leave the
 * switch to a frame while LoadSceneNow makes it at once. The fixture registers the Linker
 * component, whose type the documents name.
 */
#include "engine/scene/scene_document.h"

#include "engine/base/log.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "support/document_linker.h"

namespace hollin::engine {
namespace {

using hollin::testing::Linker;
using hollin::testing::RegisterLinker;
using Mode = Linker::Mode;

// Two children share the name Body on purpose. A plain path, Panel/Body, means the first of them;
// the suffix counts from zero, so Panel/Body@1 means the second, which is the one that holds a
// Linker. The tests also reach them as GetChild(0) and GetChild(1), so reordering the children
// changes what both the references and the checks mean.
const char* kTemplate = R"({
  "name": "Panel",
  "components": [{"type": "Linker", "fields": {
      "count": 3, "label": "hi", "mode": 3, "offset": [1, 2, 3], "tags": ["a", "b"],
      "target": {"$ref": "Panel/Body"},
      "peer": {"$ref": "Panel/Body@1", "type": "Linker"},
      "list": [{"$ref": "Panel"}, null],
      "links": [{"to": {"$ref": "Panel/Body"}, "weight": [0.5, 2]}, {}]}}],
  "children": [
    {"name": "Body", "transform": {"position": [5, 0, 0]}},
    {"name": "Body", "components": [{"type": "Linker", "enabled": false}]}
  ]
})";

// Holds on to the templates a test builds so that they can be destroyed one by one before the
// engine is torn down. Tests that override nothing get the Linker type registered on top of the
// normal engine set-up.
class SceneDocumentTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterLinker();
    }
    /// Templates are not part of the world, so the world's reset does not end them; references
    /// inside a template form cycles that only destruction breaks.
    Ref<SceneObject> Template(const char* text) {
        auto t = BuildTemplate(ParseDocument(text, "panel.prefab"));
        // The extra reference kept here means TearDown can still reach the template after the test
        // body's own variable has gone out of scope.
        templates_.push_back(t);
        return t;
    }
    // Runs in the reverse order of SetUp: the templates end while the engine is still up, and the
    // base class comes last.
    void TearDown() override {
        for (auto& t : templates_) DestroyImmediate(t);
        EngineTest::TearDown();
    }

  private:
    std::vector<Ref<SceneObject>> templates_;
};

// References are compared by raw pointer, which shows that each one leads to the very object
// inside this tree and not merely to one with the same name.
TEST_F(SceneDocumentTest, TemplateFieldsAndInternalReferencesLoad) {
    auto tmpl = Template(kTemplate);
    EXPECT_FALSE(tmpl->IsLive());
    auto link = tmpl->GetComponent<Linker>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->awakes, 0) << "templates are not alive";
    EXPECT_EQ(link->count, 3);
    // The document writes the enum as the bare number 3.
    EXPECT_EQ(link->mode, Mode::B);
    EXPECT_EQ(link->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(link->tags, (std::vector<std::string>{"a", "b"}));
    Transform* first = tmpl->transform()->GetChild(0);
    Transform* second = tmpl->transform()->GetChild(1);
    EXPECT_EQ(link->target.raw(), first->gameObject());
    // With a "type" beside the path, a reference yields that component on the object; without it,
    // as in target, it yields the object itself.
    EXPECT_EQ(link->peer.raw(), second->gameObject()->GetComponent<Linker>().raw()) << "Name@1 is the second";
    EXPECT_FALSE(link->peer->enabled());
    ASSERT_EQ(link->list.size(), 2u);
    EXPECT_EQ(link->list[0].raw(), tmpl.raw());
    // A null in the list keeps its place as an empty reference, so the size stays 2 and later
    // entries would not move up.
    EXPECT_FALSE(link->list[1]);
    ASSERT_EQ(link->links.size(), 2u);
    EXPECT_EQ(link->links[0].to.raw(), first->gameObject());
    EXPECT_EQ(link->links[0].weight, (Vector2{0.5f, 2}));
    EXPECT_FALSE(link->links[1].to) << "a record's fields left out keep their defaults";
    EXPECT_EQ(link->links[1].weight, (Vector2{1, 1}));
}

// The copy has to treat two kinds of reference differently: those that lead into the template's
// tree must lead to the matching object in the copy, and those that lead out of it must stay as
// they are.
TEST_F(SceneDocumentTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    auto tmpl = Template(kTemplate);
    auto outside = SceneObject::Create("Outside");
    auto body_link = tmpl->transform()->GetChild(1)->gameObject()->GetComponent<Linker>();
    // Outside is not below Panel, so this gives the second Body the one reference that copying
    // must leave alone.
    body_link->target = outside;

    auto parent = SceneObject::Create("UIRoot");
    auto copy = Instantiate(*tmpl, parent->transform());
    EXPECT_EQ(copy->Name(), "Panel(Clone)");
    EXPECT_TRUE(copy->IsLive());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    auto link = copy->GetComponent<Linker>();
    EXPECT_EQ(link->awakes, 1) << "the copy comes alive";
    EXPECT_EQ(link->target.raw(), copy->transform()->GetChild(0)->gameObject()) << "points into the copy";
    EXPECT_EQ(link->list[0].raw(), copy.raw());
    EXPECT_EQ(link->links[0].to.raw(), copy->transform()->GetChild(0)->gameObject()) << "and so do records";
    EXPECT_EQ(link->links[0].weight, (Vector2{0.5f, 2}));
    auto copied_body = copy->transform()->GetChild(1)->gameObject()->GetComponent<Linker>();
    EXPECT_EQ(link->peer.raw(), copied_body.raw());
    EXPECT_EQ(copied_body->target.raw(), outside.raw()) << "references outside the tree are kept";
    EXPECT_EQ(copy->transform()->GetChild(0)->localPosition(), (Vector3{5, 0, 0}));

    // The original is untouched.
    EXPECT_EQ(tmpl->GetComponent<Linker>()->target.raw(), tmpl->transform()->GetChild(0)->gameObject());
}

// Compares one save with another instead of with kTemplate, so the text above need not be in the
// exact form that the saver writes.
TEST_F(SceneDocumentTest, SaveThenLoadGivesTheSameDocument) {
    auto tmpl = Template(kTemplate);
    const Json saved = SaveObjectTree(*tmpl);
    auto again = BuildTemplate(saved);
    // This second tree is not built through Template(), so the fixture doesn't know of it. The
    // guard destroys it when the test body is left, which also breaks the reference cycles inside
    // it.
    struct Destroyer {
        Ref<SceneObject> t;
        ~Destroyer() { DestroyImmediate(t); }
    } destroy_again{again};
    EXPECT_EQ(SaveObjectTree(*again), saved);
    // The index has to survive saving: a plain Panel/Body would load as the first Body, which has
    // no Linker.
    EXPECT_EQ(saved["components"][0]["fields"]["peer"], (Json{{"$ref", "Panel/Body@1"}, {"type", "Linker"}}));
}

// Parsing and building share one try block, so a row doesn't say which of the two refuses the
// document. An exception of another type is not caught here and fails the test, which is how a
// library exception that slips through would show. The value 1e300 fits a double and so passes the
// parser, reaching the check for whole numbers.
TEST_F(SceneDocumentTest, BadDocumentsFailWithAClearError) {
    struct Case {
        const char* doc;
        // A fragment to be found anywhere in the error text, so a row can stop short of wording
        // that belongs to the JSON library.
        const char* message;
    } cases[] = {
        {R"({"components": []})", "needs a \"name\""},
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"bogus": 1}}]})", "no field 'bogus'"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"count": "three"}}]})",
         "Linker.count"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"target": {"$ref": "X/Gone"}}}]})",
         "missing object 'X/Gone'"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"links": [{"wieght": [1, 1]}]}}]})",
         "the record has no field 'wieght'"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"links": [[1, 2]]}}]})",
         "expected an object"},
        // Values of the wrong shape outside the fields, found by fuzzing: they used to escape as
        // the JSON library's own exceptions.
        {R"({"name": "LoadingPanel", "children": [{"name": "Message", "rect": {"sizeDelta": [600]}}]})",
         "LoadingPanel/Message: [json.exception.out_of_range.401] array index 1 is out of range"},
        {R"({"name": "X", "tag": 1})", "X: [json.exception.type_error.302]"},
        {R"({"name": "X", "layer": 1e300})", "X: expected a whole number in range, not 1e+300"},
        {R"({"name": "X", "components": [{"type": "Linker", "enabled": "yes"}]})", "X: [json.exception"},
        {R"({"name": "X", "components": 7})", "X: [json.exception"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"target": {"$ref": "X@-2147483648"}}}]})",
         "missing object 'X@-2147483648'"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": "Linker"}]})",
         "X: the fields of Linker must be an object, not \"Linker\""},
        {R"({"name": "X", "components": [{"type": "Linker",
             "fields": {"peer": {"$ref": "X", "type": "Linker", "index": -2147483648}}}]})",
         "reference to a missing component Linker on 'X'"},
        {R"({"name": "X", "components": [{"type": "Linker",
             "fields": {"peer": {"$ref": "X", "type": "Linker", "index": 1e300}}}]})",
         "Linker.peer: expected a whole number in range"},
    };
    for (const auto& c : cases) {
        try {
            BuildTemplate(ParseDocument(c.doc, "t"));
            // Records the failure without ending the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << c.doc;
        } catch (const SceneDocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Here parsing alone must refuse the text; nothing is built.
    EXPECT_THROW(ParseDocument("{not json", "broken.prefab"), SceneDocumentError);
    // A number too large for a double is refused like a syntax error (found by fuzzing).
    EXPECT_THROW(ParseDocument(R"({"name": "X", "layer": 1e400})", "big.prefab"), SceneDocumentError);
}

TEST_F(SceneDocumentTest, SceneSwitchAtEndOfFrameKeepsPersistentRoots) {
    SceneManager::RegisterScene(
        "One", ParseDocument(R"({"name": "One", "objects": [{"name": "Keep"}, {"name": "Drop"}]})", "one"));
    SceneManager::RegisterScene("Two",
                                ParseDocument(R"({"name": "Two", "objects": [{"name": "New"}]})", "two"));
    // Builds the scene at once, so the lookups that follow need no frame in between.
    SceneManager::LoadSceneNow("One");
    auto keep = SceneObject::Find("Keep");
    auto drop = SceneObject::Find("Drop");
    // Keep is marked to outlive the switch, while Drop goes with scene One.
    DontDestroyOnLoad(*keep);

    SceneManager::LoadScene("Two");
    EXPECT_TRUE(drop) << "the switch waits for the end of the frame";
    FrameLoop::RunFrame(0.1f);
    // The variable still holds its reference; it tests false because the object behind it has been
    // destroyed.
    EXPECT_FALSE(drop);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(SceneObject::Find("New"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
}

TEST_F(SceneDocumentTest, AsyncSwitchReportsProgressAndCompletes) {
    SceneManager::RegisterScene("Two",
                                ParseDocument(R"({"name": "Two", "objects": [{"name": "New"}]})", "two"));
    auto op = SceneManager::LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    // A counter instead of a flag, so that a second completion call would be noticed.
    int completed = 0;
    op->OnCompleted([&](AsyncOperation&) { ++completed; });
    // Holding activation back lets the load get as far as it can without switching: after two
    // frames progress rests at 0.9 and New does not exist yet. Once allowed, the next frame makes
    // the switch.
    op->SetAllowSceneActivation(false);
    FrameLoop::RunFrame(0.1f);
    FrameLoop::RunFrame(0.1f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(SceneObject::Find("New"));
    op->SetAllowSceneActivation(true);
    FrameLoop::RunFrame(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(SceneObject::Find("New"));
    // An unregistered name gives an empty result, not an exception.
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Unknown"));
}

TEST_F(SceneDocumentTest, ASceneThatCannotBeBuiltIsRefusedAndTheLoadedSceneStays) {
    SceneManager::RegisterScene("Here",
                                ParseDocument(R"({"name": "Here", "objects": [{"name": "Home"}]})", "here"));
    SceneManager::LoadSceneNow("Here");
    struct Case {
        const char* doc;
        const char* reason;
    } cases[] = {
        {R"({"name": "Bad", "objects": [{"name": "Gate", "components": [{"type": "Spawner"}]}]})",
         "Scene 'Bad' couldn't be loaded: Gate: unknown component type 'Spawner'"},
        {R"({"name": "Bad", "objects": [{"name": "Gate", "layer": "high"}]})",
         "Scene 'Bad' couldn't be loaded: "},
        {R"({"name": "Bad"})", "Scene 'Bad' couldn't be loaded: a scene needs an \"objects\" array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        // Registering accepts a scene that cannot be built; the refusal comes with the load
        // request. Each row replaces the document stored under the same name.
        SceneManager::RegisterScene("Bad", ParseDocument(c.doc, "bad"));
        // Created inside the loop so that every row counts its own lines. LoadScene and
        // LoadSceneAsync log one error each and LoadSceneNow throws instead, which makes two lines
        // for three attempts.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Bad"));
        EXPECT_FALSE(SceneManager::LoadSceneAsync("Bad"));
        EXPECT_THROW(SceneManager::LoadSceneNow("Bad"), SceneDocumentError);
        // Gives a wrongly queued switch the chance to happen before the checks below.
        FrameLoop::RunFrame(0.1f);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Here");
        EXPECT_TRUE(SceneObject::Find("Home")) << "the loaded scene stays";
        EXPECT_FALSE(SceneObject::Find("Gate")) << "nothing of the refused scene is left";
        ASSERT_EQ(log.Lines().size(), 2u);
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        }
    }
    // A refused request leaves an earlier one in place.
    SceneManager::RegisterScene("Good",
                                ParseDocument(R"({"name": "Good", "objects": [{"name": "There"}]})", "good"));
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    // Bad still holds the last row's document. Its refusal must not cancel the pending switch to
    // Good, which the next frame then makes.
    EXPECT_FALSE(SceneManager::LoadScene("Bad"));
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");
    EXPECT_TRUE(SceneObject::Find("There"));
}

}  // namespace
}  // namespace hollin::engine
