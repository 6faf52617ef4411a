// Answers of a fiscal printer from the serial or network link: the same bytes read as a Posnet
// answer (with and without its leading ESC, in Windows-1250 and in Mazovia as the link decodes
// them) and as a Novitus XML answer, and cut into answers
// as the link cuts them. The cutting must give the same answers whether the bytes come at once
// or in reads of 1 to 16 bytes (the first byte tells how many), and must never keep the
// longest answer's length waiting.
#include "FuzzSupport.h"

#include "sales/woxOdpowiedziFiskalne.h"
#include "sales/woxRamkiFiskalne.h"

#include <cstdlib>

namespace {

QList<QByteArray> odpowiedzi(TRozdzielaczOdpowiedzi& r, const QByteArray& bajty)
{
    QList<QByteArray> out;
    for (const TRozdzielaczOdpowiedzi::TKawalek& k : r.Dodaj(bajty))
        if (k.Odpowiedz)
            out << k.Bajty;
    if (r.Oczekujace() >= TRozdzielaczOdpowiedzi::NajdluzszaOdpowiedz)
        std::abort();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(fuzz::bytes(data, size));
    WOX_FUZZ_BODY({
        TDaneDrukarki dane;
        CzytajOdpowiedzPosnet(text, dane);
        CzytajOdpowiedzPosnet(QChar(27) + text, dane);
        CzytajStawkiPosnet(text, dane);
        for (bool mazovia : {false, true})
            CzytajOdpowiedzPosnet(TekstZDrukarki(fuzz::bytes(data, size), mazovia), dane);
    });
    WOX_FUZZ_BODY({
        TDaneDrukarki dane;
        CzytajOdpowiedzNovitus(QString::fromUtf8(fuzz::bytes(data, size)), dane);
    });
    WOX_FUZZ_BODY({
        const QByteArray bajty = fuzz::bytes(data, size);
        TRozdzielaczOdpowiedzi naRaz;
        const QList<QByteArray> calosc = odpowiedzi(naRaz, bajty);
        TRozdzielaczOdpowiedzi poKawalku;
        const qsizetype krok = size > 0 ? 1 + data[0] % 16 : 1;
        QList<QByteArray> kawalki;
        for (qsizetype i = 0; i < bajty.size(); i += krok)
            kawalki += odpowiedzi(poKawalku, bajty.mid(i, krok));
        if (kawalki != calosc)
            std::abort();
        for (const QByteArray& o : calosc) {
            if (o.size() > TRozdzielaczOdpowiedzi::NajdluzszaOdpowiedz)
                std::abort();
            TDaneDrukarki dane;
            if (o.startsWith('\x1b'))
                CzytajOdpowiedzPosnet(QString::fromLatin1(o), dane);
            else {
                try {
                    CzytajOdpowiedzNovitus(QString::fromLatin1(o), dane);
                } catch (const std::exception&) {
                }
            }
        }
    });
    return 0;
}
