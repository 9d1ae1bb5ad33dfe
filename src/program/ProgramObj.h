#pragma once
// The program being edited: its name, its scripts (top blocks, in canvas order) and its
// variables. One program object lives per opening of the coding screen and is reused for every
// project loaded there.
//
// Ownership: the program owns its variables. It does not own its scripts: on the coding screen
// the canvas holds them; a headless holder (the project runner, tests) calls deleteScripts().
//
// Project text: the program writes and reads its own object ({"objName", "variables",
// "scripts"}, keys in that order, the last two only when not empty); the blocks of a script go
// through BlockIO, so the nested-list form lives in the projects folder, not here. Reading is
// two steps, as when a project is opened: readJSON takes the name, the variables and the raw
// script entries (refusing a value that is no project), instantiateFromJSON builds the blocks.

#include <QHash>
#include <QVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "program/BlockSpec.h"
#include "text/JsonValue.h"
#include "text/JsonWritable.h"

class Block;
class Variable;

class ProgramObj final : public JsonWritable {
public:
    ProgramObj();
    ~ProgramObj() override;
    ProgramObj(const ProgramObj&) = delete;
    ProgramObj& operator=(const ProgramObj&) = delete;

    static inline const QString UNNAMED = QStringLiteral("unnamed");
    // The characters a project's name may not hold (the name field and the tool's import refuse
    // them): ' “ [ ] ` ~ ·
    static inline const QString REFUSED_NAME_CHARACTERS = QString::fromUtf8("'\u201C[]`~\u00B7");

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
    // Takes a variable out (an undone "Make a Variable"); the caller keeps it for a redo.
    std::unique_ptr<Variable> takeVariable(const Variable* v);
    // Puts a variable taken out back at a position of the list.
    void insertVariable(int index, std::unique_ptr<Variable> v);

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
    // Deletes stacks by their top blocks, everything inside and below them included.
    static void deleteStacks(const QList<Block*>& tops);
    void clearVariables();

    // --- project text ---
    void writeJSON(JsonUtil& json) const override;
    // Takes "objName", the variables (replacing the ones held) and the raw script entries of a
    // project object; the scripts held are cleared, not deleted. A value that is no project
    // (not an object, a name that is no text, variables or scripts of the wrong shape) leaves
    // the program as it was: false, with the reason in `error`.
    bool readJSON(const JsonValue& jsonObj, QString* error = nullptr);
    // Builds each raw script entry into a stack placed at the entry's x and y, with the blocks
    // of `table`. Gives the messages of entries that could not be built as they stand.
    QStringList instantiateFromJSON(const QList<BlockSpec>& table);
    QStringList instantiateFromJSON();  // the table of the current model

    // Numbers every block of every script from 1, in traversal order: the serial the robot sees.
    void numberBlocks() const;

private:
    std::vector<std::unique_ptr<Variable>> variables_;
    JsonList fileScripts_;  // the scripts in file form, between readJSON and instantiateFromJSON
};
