#pragma once
// System information as WMI describes it: whole classes of objects cached as name=value lines
// per object, and text queries against that cache. The classes come from platform/Wmi.h.
#include <QList>
#include <QString>
#include <QStringList>

struct TWmiInfo {
    quint8 Group = 0;
    QString Caption;
    QString ClassName;
    QList<QStringList> Instances;   // name=value lines per object
};

void LoadWmiClass(quint8 Group, const QString& Caption, const QString& ClassName);
void LoadWmiGroup(quint8 Group);
void WmiText(quint8 Group, const QString& ClassFilter, const QString& PropertyFilter, QString& Text,
             const QString& ValueFilter = QString(), bool ExactName = false);
QString WmiText(quint8 Group, const QString& ClassFilter, const QString& PropertyFilter,
                const QString& ValueFilter = QString(), bool ExactName = false);
QString ProcessorName();
QString ComputerModel();
QString WindowsVersionWmi(int Flags);
int FindWmiClass(const QString& ClassName);
// The cache as loaded so far; forgetting it makes the next query ask again.
const QList<TWmiInfo>& WmiCache();
void ClearWmiCache();
// How many class queries reached the system (each class is asked once per run).
int WmiQueryCount();
