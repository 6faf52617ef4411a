#pragma once
// The print variables of a document (TFaktura::FillPlaceholders) and the expansion of the
// template's row sections (TFaktura::PrzetworzTekst), and what the documents' printouts need
// of the print engine, which sits above them: the start fills these hooks.
#include <QString>
#include <QStringList>

#include <functional>

class TCustomWoxStrings;
class TWoxBaseObject;

struct TWydrukDokumentuHooks {
    // The engine's field substitution of a template text. Empty: "[NAME]" and "[!NAME]" are
    // replaced by the values as they are.
    std::function<QString(const QString& text, const TCustomWoxStrings& fields)> PodstawPola;
    // Two tables on one page, each with its texts around it (the letter and its return part);
    // true when printed. Empty: the print is not available.
    std::function<bool(const QStringList& wiersze1, const QStringList& wiersze2, const QString& tytul,
                       const QStringList& teksty1, const QStringList& teksty2)>
        DrukujDwieCzesci;
    // An address page for a window envelope: the addressee, title, description, sender text
    // and the letter on the page; true when printed. Empty: the print is not available.
    std::function<bool(const TWoxBaseObject& adresat, const QString& tytul, const QString& opis,
                       const QString& nadawca, const QString& tekst)>
        DrukujStroneAdresowa;
};
extern TWydrukDokumentuHooks WydrukDokumentuHooks;

// The fields of a template text through the engine (or the plain replacement without it).
QString PodstawPolaDokumentu(const QString& text, const TCustomWoxStrings& fields);
