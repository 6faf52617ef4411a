#pragma once
// The About page: the facts of the program and of this computer (from /sys/class/dmi,
// /proc/cpuinfo and /etc/os-release) and the page the About window shows them on.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TWatekInfo {
    bool Gotowe = false;
    QString Komputer;
    QString Procesor;
    QString System;
};

// Manufacturer and model with the firmware date in parentheses.
QString TekstKomputera();
// The distribution's name with the system's installation date in parentheses.
QString TekstSystemu();
// Gathers the three texts (on the calling thread).
TWatekInfo ZbierzInformacjeSystemowe();

// The rows of the page: name and value (HTML), "…" for a text not gathered yet.
QList<QPair<QString, QString>> WierszeOProgramie(const TWatekInfo& Info, const QString& WersjaWebView);
QString StylOProgramie(int WysokoscKlienta);
QString TrescOProgramie(const TWatekInfo& Info, const QString& WersjaWebView);

// The maker's web address of a module's page ("moduly/" + program without a module).
QString AdresInformacji(const QString& IdWWWModulu);
// The maker's help pages.
QString AdresPomocy(const QString& Sciezka);
