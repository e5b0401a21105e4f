#pragma once
// Before a Writer the teacher sees is ended by the program: what the teacher
// typed into any of its documents is saved, dropped or kept as they answer,
// as Writer itself asks before it quits.
class QWidget;

namespace quorlin::office {

class WordApp;

// Asks 是否保存对“<name>”的更改？ (保存 / 不保存 / 取消) for every document of
// the instance that holds changes not saved yet, the one in front first.
// 保存 stores it in its own file, or one without a file yet under a name the
// teacher picks (Word 97 when the name has no suffix); 不保存 leaves it to
// end with the Writer. False when the teacher cancelled or a save failed:
// the Writer and its documents are then to stay as they are. True at once
// for an instance that is not started.
bool wordAskToSaveChanges(WordApp& app, QWidget* parent);

// Before the program ends a Writer: the question above when the teacher can
// see it; one that shows nothing (headless or hidden) holds nothing the
// teacher typed, and may end at once (true).
bool wordMayEnd(WordApp& app, QWidget* parent);

}  // namespace quorlin::office
