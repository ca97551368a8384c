#pragma once
// A disk that can lose power. An SQLite VFS over the default unix one that passes every call on
// and meanwhile keeps, for one folder, what a power cut would leave: for each file the bytes
// made durable by its last sync plus the writes since, and for the folder the names made
// durable by its last sync plus the creations and deletions since. Before every change it hands
// the test a cut point, where Survivors() gives one possible state of the folder after the power
// went: nothing unsynced, or each unsynced write whole, torn sector by sector or lost, and the
// unsynced name changes of the folder kept up to some point in their order. Syncs themselves
// are kept in the model only and never wait for the real disk, which keeps a run fast.

#include <QByteArray>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <functional>

namespace powercut {

enum class Loss {
  Everything,  // every unsynced write and folder change is lost
  Some,        // writes survive whole, torn or not at all; folder changes up to a point
};

// The files of the folder after the cut, by file name.
using Files = QMap<QString, QByteArray>;

// Makes the VFS SQLite's default without watching anything: connections opened now skip their
// syncs, which a register made only to start a test from does not need.
void Use();
// Starts watching `folder`, whose present files count as durable, and makes the VFS SQLite's
// default, so store::OpenConnection opens through it. `atCut` runs before every write,
// truncation, sync, creation and deletion in the folder; inside it, Survivors() may be called
// and other connections opened (they are not watched).
void Watch(const QString& folder, std::function<void()> atCut);
// Stops watching and gives SQLite its own default VFS back.
void Stop();

// One state the folder could be found in if the power were cut now.
Files Survivors(Loss loss, QRandomGenerator& random);

}  // namespace powercut
