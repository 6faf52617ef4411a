#pragma once
// What the workshop's and the service's start tests do alike on an order's road: a menu action
// found by its text, a line typed into the line editor as a user types it, and prints sent to a
// PDF file.
#include "ScriptedMessages.h"

#include "core/woxTypes.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "printing/ui/woxWydruk.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The action of the menu or of one of its submenus with that text ('&' marks left out).
inline QAction* AkcjaZlecenia(QMenu* menu, const QString& napis)
{
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions()) {
        if (QString(a->text()).remove(QLatin1Char('&')) == napis)
            return a;
        if (QAction* b = a->menu() ? AkcjaZlecenia(a->menu(), napis) : nullptr)
            return b;
    }
    return nullptr;
}

// One piece, or one service, at a 23 % rate; a refusal fails the test with the messages shown.
inline void WpiszPozycjeZlecenia(QWidget* w, const QString& nazwa, int cena, bool usluga)
{
    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(w);
    ASSERT_NE(o, nullptr);
    o->eNazwa->setText(nazwa);
    o->eIlosc->SetValue(Currency::fromInt(1));
    o->eJm->setText(usluga ? QStringLiteral("usł") : QStringLiteral("szt"));
    o->eCena->SetValue(Currency::fromInt(cena));
    o->eStawkaVAT->SetValue(Currency::fromInt(23));
    if (o->cbUsluga->Checked() != usluga) {
        o->cbUsluga->SetChecked(usluga);
        o->cbUslugaClick();
    }
    o->bGotowe->click();
    if (o->isVisible()) {
        QStringList t;
        for (const auto& r : ScriptedMessages::instance().shown)
            t << r.text;
        ADD_FAILURE() << "the line editor refused " << nazwa.toStdString() << ": " << t.join(QStringLiteral("\n---\n")).toStdString();
        o->reject();
    }
}

// Prints go to the PDF file without a question until the print state is restored.
inline void DrukujDoPDF(const QString& pdf)
{
    TStanWydruku& s = StanWydruku();
    s.Podglad = true;
    s.WyjsciePDF = true;
    s.PlikPDF = pdf;
    s.PominPytanie = true;
}

// The print state back to the program's own when the test leaves the scope, however it leaves.
struct PrzywrocWydruk {
    PrzywrocWydruk() = default;
    PrzywrocWydruk(const PrzywrocWydruk&) = delete;
    PrzywrocWydruk& operator=(const PrzywrocWydruk&) = delete;
    ~PrzywrocWydruk()
    {
        TStanWydruku& s = StanWydruku();
        s.Podglad = false;
        s.WyjsciePDF = false;
        s.PlikPDF.clear();
        s.PominPytanie = false;
    }
};
