#pragma once
// A start test's fixture: the program's registrations, then a new identity of its own company
// opened by the main window as at a start. Message boxes are answered by odpowiedz() ("no"
// unless a test says otherwise) and collected, with the scripted messages, in komunikaty().
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

class GlowneOknoNaNowejTozsamosci : public ::testing::Test {
protected:
    // The identity's name and its company, each test file its own.
    GlowneOknoNaNowejTozsamosci(QString nazwa, QString firma)
        : nazwa_(std::move(nazwa))
        , firma_(std::move(firma))
    {
    }
    void SetUp() override
    {
        // numbering series another test of the process left point at stores that are gone
        ZapomnijNumerowania();
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* b) {
            pudelka << b->ShownMessage();
            const bool tak = odpowiedz(b->ShownMessage());
            QTimer::singleShot(0, b, [b, tak] { b->CloseWith(tak); });
        };
        ScriptedMessages::instance().clear();
        TDane firma;
        firma.SetFirma(firma_);
        firma.SetNIP(QStringLiteral("5260250274"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa_), PlikADONowejTozsamosci(nazwa_), nazwa_, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa_);
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        CzekajNaZakladkiStartowe(*okno);
        KopiaZapasowaNieNalezna();
        pudelka.clear();
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        okno.reset();
        TeWoxMessageBox::BeforeShowHook = nullptr;
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
    // The answer to a message box with that text: "yes" when true.
    virtual bool odpowiedz(const QString& tresc)
    {
        (void)tresc;
        return false;
    }
    // Every message shown since the start tabs opened, boxes first.
    QString komunikaty() const
    {
        QStringList t = pudelka;
        for (const auto& r : ScriptedMessages::instance().shown)
            t << r.text;
        return t.join(QStringLiteral("\n---\n"));
    }

    std::unique_ptr<TeMain_WOX> okno;
    QStringList pudelka;

private:
    QString nazwa_;
    QString firma_;
};
