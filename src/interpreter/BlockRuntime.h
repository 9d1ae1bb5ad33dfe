#pragma once
// Joins the coding screen, the interpreter and the program: steps the interpreter once per
// frame, starts the green-flag scripts on Play, stops everything, installs a program that was
// read or created, and names the program's variables.

#include <QObject>
#include <QStringList>
#include <functional>

class CodingApp;
class Interpreter;
class ProgramObj;

class BlockRuntime final {
public:
    BlockRuntime(CodingApp* app, Interpreter* interp, ProgramObj* program);
    ~BlockRuntime();

    void stepRuntime();
    // Stops every thread, removes every highlight and tells the app (Play is enabled again).
    void stopAll();
    // Stops everything, then, once the current event is handled, starts one thread per
    // green-flag script in script order.
    void startGreenFlags();
    // Stops everything, empties the caches, numbers the blocks for the robot and lets `show`
    // put the scripts on the canvas (the coding screen also clears its unsaved mark there).
    void installProject(const std::function<void(ProgramObj*)>& show = {});
    QStringList allVarNames() const;
    void clearRunFeedback();

    CodingApp* _app;
    Interpreter* interp;
    ProgramObj* program;

private:
    QObject guard_;  // drops the pending green-flag start when the runtime goes first
};
