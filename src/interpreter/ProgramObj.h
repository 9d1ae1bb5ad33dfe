#pragma once
// The program being edited: its name, its scripts (top blocks, in canvas order) and its
// variables. One program object lives per opening of the coding screen and is reused for every
// project loaded there.
//
// Ownership: the program owns its variables. It does not own its scripts: on the coding screen
// the canvas holds them; a headless holder (the project runner, tests) calls deleteScripts().

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Block;
class Variable;

class ProgramObj final {
public:
    ProgramObj();
    ~ProgramObj();
    ProgramObj(const ProgramObj&) = delete;
    ProgramObj& operator=(const ProgramObj&) = delete;

    static inline const QString UNNAMED = QStringLiteral("unnamed");

    QString objName = UNNAMED;
    QList<Block*> scripts;
    QHash<QString, Variable*> varCache;
    QHash<QString, Block*> procCache;
    bool isStage = false;
    // Moves on whenever cached variables may have gone stale (caches cleared, variables dropped),
    // so blocks that keep a variable at hand know to look it up again.
    quint64 generation = 0;

    // The variables in creation or file order; owned here.
    const std::vector<std::unique_ptr<Variable>>& variables() const { return variables_; }
    Variable* addVariable(const QString& name, const QVariant& value);
    QStringList varNames() const;

    // Every block of every script: a block, the reporters in its slots, its first and second
    // inner stack, then its next block.
    QList<Block*> allBlocks() const;
    void allBlocksDo(const std::function<void(Block*)>& f) const;

    Variable* lookupVar(const QString& name) const;
    Variable* lookupOrCreateVar(const QString& name);
    bool ownsVar(const QString& name) const { return lookupVar(name) != nullptr; }
    bool hasName(const QString& name) const { return ownsVar(name); }
    // The variable of that name through the run-time cache (found or created once).
    Variable* cachedVar(const QString& name);
    // The first script whose top block is a procedure definition with that spec text.
    Block* lookupProcedure(const QString& name) const;

    void clearCaches();
    // No scripts, name "unnamed"; the variables stay.
    void clearScripts();
    // Deletes the script blocks and clears the list: for holders without a canvas.
    void deleteScripts();
    void clearVariables();

    // Numbers every block of every script from 1, in traversal order: the serial the robot sees.
    void numberBlocks() const;

private:
    std::vector<std::unique_ptr<Variable>> variables_;
};
