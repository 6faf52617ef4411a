#include "shell/woxKopieStarsze.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "core/woxFolder.h"
#include "mail/woxChilkat.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <zip.h>
#include <zlib.h>

namespace {

const QString nlKopii = QStringLiteral("\r\n");

QString miesiacPliku(TDateTime czas) { return FormatDatePL(QStringLiteral("yyyy-mm"), czas); }

// CRC-32 of a whole file; false when it cannot be read.
bool crcPlikuKopii(const QString& plik, quint32& crc, qint64& rozmiar)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    uLong c = crc32(0L, Z_NULL, 0);
    rozmiar = 0;
    while (!f.atEnd()) {
        const QByteArray kawalek = f.read(1 << 16);
        if (kawalek.isEmpty() && f.error() != QFileDevice::NoError)
            return false;
        c = crc32(c, reinterpret_cast<const Bytef*>(kawalek.constData()), uInt(kawalek.size()));
        rozmiar += kawalek.size();
    }
    crc = quint32(c);
    return true;
}

// Reads the entry to its end: the library checks the stored checksum on the way.
bool wpisCzytelnyKopii(zip_t* za, zip_uint64_t idx)
{
    zip_file_t* zf = zip_fopen_index(za, idx, 0);
    if (!zf)
        return false;
    char bufor[1 << 15];
    zip_int64_t n = 0;
    while ((n = zip_fread(zf, bufor, sizeof bufor)) > 0) {
    }
    const bool ok = n == 0;
    zip_fclose(zf);
    return ok;
}

} // namespace

TDateTime GranicaStarszychKopii(TDateTime Dzis) { return StartOfMonth(AddMonths(-3, Dzis)); }

void ZbierzStarszeKopie(const QString& Folder, TDateTime Dzis, TPorzadkowanieKopii& Stan)
{
    Stan.Folder = Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
    TWoxStrings lista;
    FindFiles(&lista, QStringLiteral("*.won;*.backup;*.ostatnie;*.dat"), Stan.Folder, fsoClearList);
    Stan.Pliki.clear();
    for (int i = 0; i < lista.Count(); ++i)
        Stan.Pliki << lista.Strings(i);
    Stan.RozmiarPlikow = FilesTotalSize(Stan.Pliki);
    Stan.Prefiks = Stan.Folder + QStringLiteral("Backup ") + NewGUIDString() + QLatin1Char(' ');
    const TDateTime granica = GranicaStarszychKopii(Dzis);
    Stan.Stare.clear();
    Stan.Miesiace.clear();
    for (const QString& plik : std::as_const(Stan.Pliki)) {
        const TDateTime czas = FileWriteTime(plik);
        if (czas >= granica)
            continue;
        Stan.Stare << plik;
        const QString m = miesiacPliku(czas);
        if (!Stan.Miesiace.contains(m))
            Stan.Miesiace << m;
    }
    Stan.Miesiace.sort();
}

bool ArchiwumZawieraPliki(const QString& Zip, const QStringList& Pliki, const QString& Folder, QStringList* Brakujace)
{
    if (Brakujace)
        Brakujace->clear();
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(Zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        if (Brakujace)
            *Brakujace = Pliki;
        return Pliki.isEmpty();
    }
    bool wszystkie = true;
    for (const QString& plik : Pliki) {
        const QByteArray nazwa = TWoxChilkat::NazwaWArchiwum(plik, Folder).toUtf8();
        quint32 crc = 0;
        qint64 rozmiar = -1;
        zip_stat_t st;
        zip_stat_init(&st);
        const zip_int64_t idx = zip_name_locate(za, nazwa.constData(), ZIP_FL_ENC_UTF_8);
        const bool dobry = idx >= 0 && zip_stat_index(za, zip_uint64_t(idx), 0, &st) == 0
                           && (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_CRC) && crcPlikuKopii(plik, crc, rozmiar)
                           && zip_uint64_t(rozmiar) == st.size && crc == st.crc && wpisCzytelnyKopii(za, zip_uint64_t(idx));
        if (!dobry) {
            wszystkie = false;
            if (Brakujace)
                *Brakujace << plik;
        }
    }
    zip_discard(za);
    return wszystkie;
}

void SpakujStarszeKopie(TPorzadkowanieKopii& Stan)
{
    const TKlepsydra klepsydra;
    const int n = int(Stan.Miesiace.size());
    for (int r = 0; r < n; ++r) {
        const QString miesiac = Stan.Miesiace[r];
        try {
            PokazPostepTekst(r, n, QStringLiteral("Porządkuję pliki z miesiąca ") + miesiac);
            TWoxStrings pliki;
            QStringList lista;
            for (const QString& plik : std::as_const(Stan.Stare))
                if (miesiacPliku(FileWriteTime(plik)) == miesiac) {
                    pliki.Add(plik);
                    lista << plik;
                }
            const QString zip = Stan.Prefiks + miesiac + QStringLiteral(".zip");
            TChilkatZipResult wynik;
            TWoxChilkat::SpakujZIP(pliki, zip, wynik, {}, {}, {}, QString(), Stan.Folder);
            if (!wynik.Ok)
                throw Exception(JoinScalarValues({QStringLiteral("Nie udało się utworzyć archiwum"), zip, nlKopii, wynik.Komunikaty}));
            ++Stan.Archiwa;
            Stan.RozmiarArchiwow += FileSizeOf(zip);
            // Only what the archive was read back to hold is removed.
            QStringList brakujace;
            ArchiwumZawieraPliki(zip, lista, Stan.Folder, &brakujace);
            QStringList nieusuniete;
            for (const QString& plik : std::as_const(lista)) {
                if (brakujace.contains(plik))
                    continue;
                const qint64 rozmiar = FileSizeOf(plik);
                if (QFile::remove(plik)) {
                    ++Stan.Usuniete;
                    Stan.RozmiarUsunietych += rozmiar;
                } else {
                    nieusuniete << plik;
                }
            }
            if (!brakujace.isEmpty())
                throw Exception(JoinScalarValues({QStringLiteral("Archiwum"), zip,
                                                  QStringLiteral("nie zawiera poprawnie tych plików, więc zostały na dysku:"),
                                                  nlKopii, brakujace.join(nlKopii)}));
            if (!nieusuniete.isEmpty())
                throw Exception(JoinScalarValues({QStringLiteral("Nie udało się usunąć spakowanych plików:"), nlKopii,
                                                  nieusuniete.join(nlKopii)}));
        } catch (const std::exception& e) {
            ++Stan.Bledy;
            const auto* ex = dynamic_cast<const Exception*>(&e);
            MsgBoxJoin({QStringLiteral("Nie udało się porządkowanie kopii zapasowych."), nlKopii,
                        ex ? ex->Message() : QString::fromLocal8Bit(e.what())},
                       mkError, &e);
        }
    }
    UkryjStatus();
}

void UporzadkujStarszeKopie(const QString& Folder)
{
    TPorzadkowanieKopii stan;
    // the folder itself, where the stores write their copies, not a month below it
    const QString folder = Folder.isEmpty() ? TWoxFolder::GetPath(6, 0) : Folder;
    const TDateTime dzis = Now();
    {
        const TKlepsydra klepsydra;
        ZbierzStarszeKopie(folder, dzis, stan);
    }
    if (!MsgAskJoin({QStringLiteral("Czy uporządkować folder kopii zapasowych? Kopie starsze niż 3 miesiące mogą być "
                                    "zarchiwizowane."),
                     nlKopii, stan.Folder, nlKopii, QString(QStringLiteral("- ilość plików: ") + QString::number(stan.Pliki.size())),
                     nlKopii, QString(QStringLiteral("- rozmiar: ") + SizeText(1, QLatin1Char(' '), stan.RozmiarPlikow)), nlKopii,
                     QStringLiteral("Popakuję starsze kopie w pliki miesięczne, dzięki czemu odzyskamy miejsce.")}))
        return;
    stan.Start = Now();
    if (!MsgAskJoin({QStringLiteral("Czy kontynuować?"), nlKopii,
                     QString(QStringLiteral("- plików do uporządkowania: ") + QString::number(stan.Stare.size())), nlKopii,
                     QString(QStringLiteral("- miesięcy: ") + QString::number(stan.Miesiace.size()))}))
        return;
    SpakujStarszeKopie(stan);
    MsgInfoJoin({QStringLiteral("Zakończyłem porządkowanie folderu kopii zapasowych."), nlKopii,
                 QString(QStringLiteral("- odzyskane miejsce: ") + SizeText(1, QLatin1Char(' '), stan.RozmiarUsunietych)), nlKopii,
                 QString(QStringLiteral("- usunięte pliki: ") + QString::number(stan.Usuniete)), nlKopii,
                 QString(QStringLiteral("Prefiks archiwum: ") + stan.Prefiks), nlKopii,
                 QString(QStringLiteral("- nowe archiwa zip: ") + QString::number(stan.Archiwa)), nlKopii,
                 QString(QStringLiteral("- archiwa zajmują razem: ") + SizeText(1, QLatin1Char(' '), stan.RozmiarArchiwow)), nlKopii,
                 QString(QStringLiteral("- błędów: ") + QString::number(stan.Bledy)), nlKopii,
                 QString(QStringLiteral("Czas trwania: ") + DurationText(0, Now() - stan.Start))});
}
