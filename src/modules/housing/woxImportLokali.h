#pragma once
// The premises file of the CSV import: one premises per line under a header line naming the
// columns. The reader finds the file's encoding and field separator, splits the lines, checks
// them and makes the premises of a community; what was read before a line with the wrong number
// of fields is kept for the user's choice, a number it cannot read refuses the whole file.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLokal;
class TWspolnota;

// The bounds of one file: a community's premises fit far below them, and every line read is
// offered in the choice list.
constexpr int MaksLokaliWPliku = 10000;
constexpr qint64 MaksRozmiarPlikuLokali = 8 * 1024 * 1024;
// The refusal of a file above the size bound (Polish).
QString KomunikatZaDuzegoPlikuLokali(qint64 rozmiar);

// The file's text: UTF-8 or UTF-16 after their byte-order mark, UTF-8 when the bytes are valid
// UTF-8, else Windows-1250.
QString TekstPlikuLokali(const QByteArray& dane);

// The file's lines from its bytes (lines ended by CR LF, LF or CR). A line break at the very
// end does not start another line.
QStringList LiniePlikuLokali(const QByteArray& dane);

// The field separator the header uses: a semicolon or a tab when the header has more of them
// (outside double quotes) than commas, else a comma.
QChar SeparatorPlikuLokali(const QString& naglowek);

// The fields of one line: blanks and control characters around fields are skipped, a field in
// double quotes runs to the next lone quote (two quotes stand for one), and a separator closing
// the line adds one empty field. With a comma an unquoted field also ends at a blank; with a
// semicolon or a tab (as spreadsheets save) blanks inside a value belong to it.
QStringList PodzielLinieLokali(const QString& linia, QChar separator = QLatin1Char(','));

// The fields written back in comma form.
QString PolaWFormieCSV(const QStringList& pola);

struct TOdczytLokali {
    // The premises read before the end of the file or before the first line with the wrong
    // number of fields; none when the file was refused.
    std::vector<std::unique_ptr<TLokal>> Lokale;
    // Lines of the file without the header, also when the reading stopped early.
    int PozycjiWPliku = 0;
    // Why the reading stopped; empty when the whole file was read.
    QString Blad;
};

// Reads the premises of the community from the file's bytes.
void CzytajLokaleCSV(const QByteArray& dane, TWspolnota* wspolnota, TOdczytLokali& wynik);
