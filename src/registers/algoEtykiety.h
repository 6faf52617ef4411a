#pragma once
// Recognition of labelled values in the text lines of a document ("Data sprzedaży: …",
// "Nr konta …"), for filling a document's fields from a PDF.
#include "registers/algo.h"

#include <QList>
#include <QStringList>

// A string list whose items each carry an identifier kind; it owns only its texts.
class TwoxAlgoStrings {
public:
    int Count() const { return int(Teksty.size()); }
    QStringList Teksty;
    QList<TAlgo> Rodzaje;
};

const TwoxAlgoStrings& EtykietyAlgo();
void DodajAlgo(TwoxAlgoStrings& List, const QString& Text, TAlgo Kind);
TAlgo AlgoPozycji(const TwoxAlgoStrings& List, int Index);
TAlgo RozpoznajZEtykieta(const QString& Text, QString& Value);
QStringList WartosciAlgo(const TwoxAlgoStrings& List, const QList<TAlgo>& Kinds);
