#pragma once
// The premises file of the CSV import: Windows-1250 text, one premises per line under a header
// line naming the columns. The reader splits the lines, checks them and makes the premises of
// a community; what was read before a faulty line is kept for the user's choice.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLokal;
class TWspolnota;

// The file's lines from its bytes (Windows-1250; lines ended by CR LF, LF or CR). A line break
// at the very end does not start another line.
QStringList LiniePlikuLokali(const QByteArray& dane);

// The fields of one line: blanks and control characters around fields are skipped, a field in
// double quotes runs to the next lone quote (two quotes stand for one), an unquoted field ends
// at a comma or a blank, and a comma closing the line adds one empty field.
QStringList PodzielLinieLokali(const QString& linia);

// The fields written back in comma form.
QString PolaWFormieCSV(const QStringList& pola);

struct TOdczytLokali {
    // The premises read before the end of the file or before the first faulty line.
    std::vector<std::unique_ptr<TLokal>> Lokale;
    // Lines of the file without the header, also when the reading stopped early.
    int PozycjiWPliku = 0;
    // Why the reading stopped; empty when the whole file was read.
    QString Blad;
};

// Reads the premises of the community from the file's bytes.
void CzytajLokaleCSV(const QByteArray& dane, TWspolnota* wspolnota, TOdczytLokali& wynik);
