/*
 * Turns a document date into text. The option flags are first reduced to one style, and DataWStylu
 * then picks the fixed pattern, system format or spelled-out form for it.
 */
#include "core/woxStylDaty.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"

#include <exception>

TStylDaty StylDatyZPrzelacznikow(bool Urzedowo, bool Cyfrowo, bool WindowsKrotki, bool WindowsDlugi)
{
    if (Urzedowo)
        return TStylDaty::Urzedowy;
    if (Cyfrowo)
        return TStylDaty::Cyfrowy;
    if (WindowsKrotki)
        return TStylDaty::KrotkiSystemowy;
    if (WindowsDlugi)
        return TStylDaty::DlugiSystemowy;
    return TStylDaty::Slowny;
}

QString DataWStylu(TStylDaty Styl, TDateTime Data)
{
    if (Data == 0)
        return QString();
    try {
        switch (Styl) {
        case TStylDaty::Urzedowy: return FormatDatePL(QStringLiteral("yyyy-mm-dd"), Data);
        case TStylDaty::Cyfrowy: return FormatDatePL(QStringLiteral("d-mm-yyyy"), Data);
        case TStylDaty::KrotkiSystemowy: return LocaleDateText(true, Data);
        case TStylDaty::DlugiSystemowy: return LocaleDateText(false, Data);
        case TStylDaty::Slowny: return DayMonthYearText(Data);
        }
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    // Reached only by a value outside the enumeration, since each named case returns or lands in a
    // handler.
    return DayMonthYearText(Data);
}

TStylDaty StylDatyDokumentow()
{
    // The option numbers are out of sequence on purpose of matching the parameters: 135 feeds the
    // first, which outranks 134 when both are set.
    return StylDatyZPrzelacznikow(OpcjaFlaga(135), OpcjaFlaga(134), OpcjaFlaga(137), OpcjaFlaga(136));
}

QString DataWgUstawienDokumentow(TDateTime Data)
{
    if (Data == 0)
        return QString();
    return DataWStylu(StylDatyDokumentow(), Data);
}
