#pragma once
// A list grid on a module-like window with three documents whose names hold a comma, an
// ampersand, quotes, a line break and markup, as names from received e-invoices may.
#include "PrintingFixture.h"
#include "core/woxBaseObject.h"
#include "core/woxObjectList.h"
#include "core/woxTypes.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"

#include <QPrinter>
#include <memory>
#include <vector>

class TTabelaDoc : public TWoxObject {
    WOX_CLASS(TTabelaDoc, TWoxObject)
public:
    using TWoxObject::TWoxObject;
    QString Nazwa() const { return nazwa_; }
    void SetNazwa(const QString& v) { nazwa_ = v; }
    QString Miasto() const { return miasto_; }
    void SetMiasto(const QString& v) { miasto_ = v; }
    Currency Kwota() const { return kwota_; }
    void SetKwota(Currency v) { kwota_ = v; }

private:
    QString nazwa_, miasto_;
    Currency kwota_;
};

class TeFakturyTestowe : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFakturyTestowe(QWidget* owner = nullptr) : TwoxForm(owner) { resize(900, 600); }
};

class TabelaTest : public PrintingTest {
protected:
    std::unique_ptr<TeFakturyTestowe> window;
    TwoxGrid* grid = nullptr;
    std::vector<std::unique_ptr<TTabelaDoc>> docs;
    TwoxObjectList list;

    void SetUp() override;
    void TearDown() override;
    TTabelaDoc* add(const QString& nazwa, const QString& miasto, Currency kwota);
    void fill();
    // The standard three rows.
    void fillStandard();
};
