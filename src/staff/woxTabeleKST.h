#pragma once
// The two KST tables beside the program: "kst.wox" (class number = description) and
// "stawki-kst.wox" (class number or its one- or two-character prefix = rate TAB description).
// Both are Windows-1250 text, one "name=value" line each; a file in the program folder wins over
// the copy inside the program. A missing or unreadable file is an empty table.
//
//     const TTabelaKST& t = StawkiKST();
//     QString wartosc = t.Wartosc(QStringLiteral("491"));
#include "core/woxTypes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class TTabelaKST {
public:
    TTabelaKST() = default;
    // The lines of the bytes, in file order, duplicates kept; a line without "=" is skipped.
    static TTabelaKST ZBajtow(const QByteArray& bajty);

    // The value of the first line whose name equals the key exactly; empty when none.
    QString Wartosc(const QString& nazwa) const;
    int Ile() const { return int(linie_.size()); }
    const QList<QPair<QString, QString>>& Linie() const { return linie_; }

private:
    QList<QPair<QString, QString>> linie_;
};

// Made on first use and kept for the run.
const TTabelaKST& KlasyfikacjaKST();
const TTabelaKST& StawkiKST();
// Tables given in place of the files until forgotten (the tests' own small tables).
void UstawTabeleKST(const TTabelaKST& klasyfikacja, const TTabelaKST& stawki);
void ZapomnijTabeleKST();

// The rate line of a KST number: the whole number, else its first two characters, else its
// first one; empty for an empty number or when none is found.
QString LiniaStawkiKST(const QString& numerKST);
// Field 1 of the rate line as a percentage (0 when missing or unreadable), field 2 its text.
Currency StawkaZLiniiKST(const QString& linia);
QString OpisZLiniiKST(const QString& linia);
