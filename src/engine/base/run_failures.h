#pragma once
// Failures that do not stop the game but must not let the run pass for a success: a script error that
// no caller received, a template or scene that did not load. Each kind is counted with the text of its
// first failure; the player reports the counts at the end, and a run that had any never ends with 0.
// Main thread only.

#include <string>

namespace hollin::engine {

class RunFailures {
  public:
    enum class Kind { Script, Content };

    static void Record(Kind kind, std::string text);
    static int Count(Kind kind);
    /// The text of the first failure of the kind; empty when there was none.
    static const std::string& First(Kind kind);
    /// Whether any failure of any kind was recorded.
    static bool Any();
};

}  // namespace hollin::engine
