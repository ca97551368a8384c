#pragma once
// The people and organisations the museum lends to, borrows from and receives objects from:
// kept once and picked wherever a procedure names a party.

#include <QList>
#include <QString>
#include <optional>

#include "store/database.h"

namespace records {

struct Party {
  qint64 party = 0;  // 0 for one not yet saved
  QString name;
  QString organisation;
  QString address;
  QString phone;
  QString email;
  QString note;
};

// How a list and a document name the party: "name, organisation", or the one there is.
QString PartyShown(const Party& party);

// Every party, by name (case aside).
QList<Party> ListParties(store::Database& db);
std::optional<Party> ReadParty(store::Database& db, qint64 party);

enum class PartyFault { None, NoName, InUse, WriteFailed };
// Inserts a party without a key (its key is written into `party`) or updates one with.
PartyFault SaveParty(store::Database& db, Party& party);
// Removes a party no loan or object entry names.
PartyFault DeleteParty(store::Database& db, qint64 party);

}  // namespace records
