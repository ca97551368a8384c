/*
 * Reads and writes the parties table, where a key of 0 marks a party not yet stored. SaveParty
 * inserts or updates by that key and writes a new key back into the caller's party, so saving the
 * same object again updates its row. DeleteParty first looks for loans and object entries that
 * name the party and refuses when it finds one. Both readers go through one column list and one
 * row builder.
 */
#include "records/parties.h"

#include "store/statement.h"

namespace records {

namespace {

// ReadRow takes these by position, from party at 0 to note at 6, so a column added or moved here
// must be moved there too.
constexpr QLatin1String kColumns("party, name, organisation, address, phone, email, note");

Party ReadRow(const store::Query& query) {
  return {query.Integer(0), query.Text(1), query.Text(2), query.Text(3),
          query.Text(4),    query.Text(5), query.Text(6)};
}

}  // namespace

QString PartyShown(const Party& party) {
  if (party.organisation.isEmpty()) return party.name;
  if (party.name.isEmpty()) return party.organisation;
  return party.name + QStringLiteral(", ") + party.organisation;
}

QList<Party> ListParties(store::Database& db) {
  QList<Party> parties;
  store::Query query(db, QStringLiteral("SELECT ") + kColumns +
                             QStringLiteral(" FROM parties ORDER BY name COLLATE NOCASE, party"));
  while (query.Next()) parties.append(ReadRow(query));
  return parties;
}

std::optional<Party> ReadParty(store::Database& db, qint64 party) {
  store::Query query(
      db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM parties WHERE party = ?"),
      {QString::number(party)});
  if (!query.Next()) return std::nullopt;
  return ReadRow(query);
}

PartyFault SaveParty(store::Database& db, Party& party) {
  // The caller's party keeps the trimmed name even when the save then fails.
  party.name = party.name.trimmed();
  if (party.name.isEmpty()) return PartyFault::NoName;
  // The order is that of the placeholders in both statements below; the update adds the key last,
  // for its WHERE.
  const QStringList values = {party.name,  party.organisation, party.address,
                              party.phone, party.email,        party.note};
  if (party.party == 0) {
    store::Statement insert(db, QStringLiteral("INSERT INTO parties(name, organisation, address, "
                                               "phone, email, note) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!insert.Run(values).ok) return PartyFault::WriteFailed;
    party.party = insert.LastInsertedKey();
    return PartyFault::None;
  }
  const store::ChangeResult updated =
      store::Update(db,
                    QStringLiteral("UPDATE parties SET name = ?, organisation = ?, address = ?, "
                                   "phone = ?, email = ?, note = ? WHERE party = ?"),
                    values + QStringList{QString::number(party.party)});
  // An update that matches no row is no SQL error, so the count of changes is what tells that the
  // key has gone.
  return updated.ok && updated.changes == 1 ? PartyFault::None : PartyFault::WriteFailed;
}

PartyFault DeleteParty(store::Database& db, qint64 party) {
  const QString key = QString::number(party);
  store::Query used(db,
                    QStringLiteral("SELECT 1 FROM loans WHERE party = ? UNION ALL SELECT 1 FROM "
                                   "object_entries WHERE depositor = ? OR owner = ? LIMIT 1"),
                    {key, key, key});
  if (used.Next()) return PartyFault::InUse;
  // Next() is also false when the query failed; without this test a failed look-up would pass for
  // "not in use" and the party would be deleted.
  if (used.Failed()) return PartyFault::WriteFailed;
  return store::Update(db, QStringLiteral("DELETE FROM parties WHERE party = ?"), {key}).ok
             ? PartyFault::None
             : PartyFault::WriteFailed;
}

}  // namespace records
