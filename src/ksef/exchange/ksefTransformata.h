#pragma once
// FA(3) invoices as HTML pages: an XSL transformation of the invoice, stamped with what the
// style sheet cannot know (when and by which program the page was made, the KSeF number and the
// verification link). Three shared transformations: our default page, our page in the style of
// the taxpayer application, and the tax administration's official style sheet.
//
// Style sheets and invoices are parsed with no DTD loading, no entity expansion and no network;
// a transformation may not write files or reach the network, and the code lists the official
// sheet asks for come from the program's schema catalogue or resolve to nothing.
#include "ksef/client/ksefMetadane.h"
#include "ksef/model/ksefSchema.h"

#include <QString>
#include <memory>

class T_WoxBaseObject;

// What a page is stamped with: the invoice's KSeF metadata, its verification link and the
// program document it belongs to (none, for an invoice outside the program).
struct TNumerDataLinkKSEF {
    TMetadaneFaktury Metadane;
    QString Link;
    const T_WoxBaseObject* Dokument = nullptr;
};

// Where a page is shown: the window's browser control.
class TWidokStronyKSEF {
public:
    virtual ~TWidokStronyKSEF() = default;
    virtual bool Aktywny() const = 0;
    virtual void UstawCSS(const QString& Css) = 0;
    virtual void UstawBody(const QString& Html) = 0;
};

class TTransformata {
public:
    // Parses the style sheet file; raises (report and stop) when it is missing or unreadable.
    explicit TTransformata(const QString& PlikXSL);
    virtual ~TTransformata();
    TTransformata(const TTransformata&) = delete;
    TTransformata& operator=(const TTransformata&) = delete;

    // The page of the invoice; never raises (a failure is the page's text).
    virtual QString Transformuj(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec);
    // Builds the page and sets it into the view; false without an active view or on failure.
    virtual bool Wyswietl(const TXMLFaktura& Faktura, TWidokStronyKSEF* Widok, const TNumerDataLinkKSEF& Rec);
    static QString OpisWizualizacji(const TNumerDataLinkKSEF& Rec);
    QString Plik() const { return plik_; }

protected:
    QString transformujSam(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec);

private:
    QString plik_;
    void* styl_ = nullptr;   // xsltStylesheetPtr
};

class TTransformataKSEF : public TTransformata {
public:
    using TTransformata::TTransformata;
    QString Transformuj(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec) override;
    bool Wyswietl(const TXMLFaktura& Faktura, TWidokStronyKSEF* Widok, const TNumerDataLinkKSEF& Rec) override;
    QString OpisNumeruKSEF() const;
    QString OpisLinku() const;
    const TNumerDataLinkKSEF& Rekord() const { return rec_; }

private:
    TNumerDataLinkKSEF rec_;
};

class TTransformataNowaKSEF : public TTransformataKSEF {
public:
    using TTransformataKSEF::TTransformataKSEF;
    QString Transformuj(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec) override
    {
        return TTransformataKSEF::Transformuj(Faktura, Rec);
    }
};

// The shared transformations, made on first use; a failed creation raises and is tried again
// on the next call.
TTransformataKSEF* TransformataNowa();
TTransformataKSEF* TransformataStara();
TTransformataKSEF* TransformataRzadowa();
// The shared transformation when it has been made, without making it.
TTransformataKSEF* TransformataNowaJesliJest();
TTransformataKSEF* TransformataStaraJesliJest();
TTransformataKSEF* TransformataRzadowaJesliJest();
// The file a style sheet is read from: the program folder's "ksef/" copy when there is one,
// else the one shipped with the program; when neither exists, the program folder's path, so
// that the report names where the sheet was looked for.
QString PlikTransformaty(const QString& NazwaPliku);
// Forgets the shared transformations (their sheets are read again on next use).
void ZwolnijTransformaty();

inline const QString PlikTransformatyNowej = QStringLiteral("styl-fa3-wox.xsl");
inline const QString PlikTransformatyStarej = QStringLiteral("styl-fa3-ph-wox.xsl");
inline const QString PlikTransformatyRzadowej = QStringLiteral("schemat-fa3.xsl");
