#pragma once
// The coding screen: where a block program for the connected robot is built, run, stopped and
// kept in the project store. It owns this opening's ProjectRunner (program object, interpreter
// and runtime, the road from project text to the wire that the headless runner takes too), the
// category column, the palette, the script canvas, the bin and the project list, and it is the
// one path by which block programs write to the robot. While it is open it is the shared coding
// context (CodingGlobal) through which blocks, slots, the palette and the drag manager reach it.
// What the project store and the palette have for the user it shows in the message box.
//
// Each frame from Play until the run is over it steps the interpreter while the link is up:
// program time is frame time, and the 12 ms budget is counted in real milliseconds, so a busy
// loop still ends its frame. With the link down everything stops and Play is enabled again.
//
// Project states follow the project id: -1 a new program not stored yet, -2 a demonstration,
// otherwise the id of the stored project shown.

#include <QList>
#include <QPointer>
#include <memory>

#include "display/blocks/BlockActionMenu.h"
#include "display/blocks/CodingGlobal.h"
#include "program/ProgramObj.h"
#include "program/ProjectRow.h"
#include "display/Scene.h"

class Block;
class BlockManual;
class EditHistory;
class QShortcut;
class CodingKeys;
class BlockRuntime;
class BlockType;
class BlockView;
class BlocksPanel;
class Button;
class Image;
class Interpreter;
class ProgramObj;
class ProjectListPanel;
class ProjectRunner;
class ScriptsPanel;
class TextInput;
class VarNameDialog;

class CodingScreen final : public Scene, public CodingHost {
    Q_OBJECT
public:
    // The characters the name field refuses (ProgramObj's rule).
    static inline const QString& REFUSED_NAME_CHARACTERS = ProgramObj::REFUSED_NAME_CHARACTERS;
    static constexpr int kNewProject = -1;

    CodingScreen();
    ~CodingScreen() override;

    void init(qreal width, qreal height) override;

    // Writes a message to the robot through the link controller.
    void sendData(const QString& text);
    // Threads started (Play is disabled) or all stopped (Play is enabled again).
    void threadStarted();
    void threadStoped();

    // --- CodingHost ---
    ScriptsPanel* scriptsPanel() override { return scripts_; }
    Node* dragLayer() override { return dragLayer_; }
    Node* deleArea() override;
    void showDeleteArea() override;
    void hideDeleteArea() override;
    void hideBlocks() override;
    void setSaveNeeded() override;
    void discardBlock(BlockView* stack) override;
    void blockLongPressed(BlockView* block, QPointF global) override;

    void clearSaveNeed();
    void ShowNameVar();
    // Reads a project text into the program and installs it; false (canvas as it was) when the
    // text cannot be read. The title field shows `shownName`, or the program's own name.
    bool LoadProject(const QString& json, const QString& shownName = {});
    void InstallEmptyProject();
    // Stores the program under the name field's name. The unsaved mark goes only when the store
    // says it is saved; a program that would not open again is not stored at all.
    void saveProject();

    // The flows of the buttons, as a tap on them runs them.
    void onPlay();
    void onStop();
    void onBack();
    void onNewProject();
    void toggleProjectList();
    void openEntry(int index);
    void deleteEntry(int index);
    void showHelp();
    void showCategory(int id);
    // Takes back the last edit of the program, or does it again.
    void undo();
    void redo();
    // The long press menu's actions, each one step of the history.
    void duplicateStack(Block* b, QPointF global);
    void deleteBlockAlone(Block* b);
    void cleanUp();
    // The canvas's zoom, kept for the model in the preferences.
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void setZoom(int percent);

    // --- state, for tests and shots ---
    bool saveNeeded() const { return saveNeeded_; }
    int projectId() const { return projectId_; }
    int modelId() const { return modelId_; }
    const QList<ProjectRow>& demoList() const { return demoList_; }
    int category() const { return category_; }
    ProgramObj* programObj() const;
    Interpreter* interp() const;
    BlockRuntime* runtime() const;
    ProjectRunner* runner() const { return runner_.get(); }
    BlocksPanel* blocksPanel() const { return palette_; }
    BlockType* blockType() const { return column_; }
    ProjectListPanel* projectList() const { return list_; }
    bool projectListShown() const { return listShown_; }
    BlockManual* manual() const;
    VarNameDialog* varNameDialog() const;
    TextInput* nameField() const { return nameField_; }
    Button* button(const QString& name) const;
    Image* unsavedMark() const { return unsavedMark_; }
    EditHistory* history() const { return history_.get(); }
    BlockActionMenu* actionMenu() const { return actionMenu_.data(); }
    CodingKeys* keys() const { return keys_.get(); }

private:
    // Undoes or redoes one step of the history and brings the screen in line with it.
    void stepHistory(bool (EditHistory::*move)());
    void buildTitleBar();
    void buildWorkArea();
    void buildRunButtons();
    void step();
    void installProgram();
    // Puts the program on the canvas (numbered) and clears the unsaved mark.
    void showProgram(ProgramObj* program);
    void setPlayEnabled(bool on);
    void askConnect();
    // Runs `then` now, or after the user confirmed losing unsaved changes.
    void unlessUnsaved(const std::function<void()>& then);
    void hideProjectList();
    void releaseDiscarded();
    // Keeps a stack nothing will bring back until no thread runs, then releases it.
    void releaseStack(Block* top);
    void buildEditButtons();
    void buildShortcuts();
    // The unsaved mark and the undo and redo buttons, as the history stands.
    void followHistory();
    bool editingBlocked() const;
    void openActionMenu(const QList<BlockActionMenu::Item>& items, QPointF global);
    void canvasLongPressed(QPointF global);
    void nameFieldDone();

    std::unique_ptr<ProjectRunner> runner_;
    std::unique_ptr<CodingKeys> keys_;
    bool saveNeeded_ = false;
    int projectId_ = kNewProject;
    int modelId_ = 0;
    QList<ProjectRow> demoList_;
    int category_ = 100;
    bool listShown_ = false;
    bool leaving_ = false;

    ScriptsPanel* scripts_ = nullptr;
    BlocksPanel* palette_ = nullptr;
    BlockType* column_ = nullptr;
    Image* bin_ = nullptr;
    Node* dragLayer_ = nullptr;
    ProjectListPanel* list_ = nullptr;
    TextInput* nameField_ = nullptr;
    Image* unsavedMark_ = nullptr;
    QList<Button*> buttons_;
    QPointer<BlockManual> manual_;
    QPointer<VarNameDialog> varDialog_;
    QList<Block*> discarded_;
    std::unique_ptr<EditHistory> history_;
    QList<QPointer<QObject>> shortcuts_;
    QPointer<BlockActionMenu> actionMenu_;
    bool downOnBlock_ = false;
    FrameClock::Id frameId_ = 0;
};
