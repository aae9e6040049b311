#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Workbooks for the report tests: templates made by the project's template builder from a JSON
// description, and results read back by openpyxl (an independent reader) as JSON.
namespace XlsxTools {

inline QString sourceDir()
{
    return QStringLiteral(QUORVEL_SOURCE_DIR);
}

// Runs /usr/bin/python3 with a script (a file, or "-c" code) and arguments; the output, or the
// error text prefixed with "ERROR:".
inline QByteArray python(const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!p.waitForFinished(timeoutMs))
        return "ERROR: python did not finish (" + p.errorString().toUtf8() + ") " + p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "ERROR:" + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Builds a template from a JSON description; the builder's error text, empty on success.
inline QString makeTemplate(const QByteArray &description, const QString &xlsx)
{
    const QString json = xlsx + QStringLiteral(".json");
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly) || f.write(description) != description.size())
        return QStringLiteral("cannot write ") + json;
    f.close();
    const QByteArray out =
        python({sourceDir() + QStringLiteral("/scripts/make_report_template.py"), json, xlsx});
    return out.startsWith("ERROR:") ? QString::fromUtf8(out) : QString();
}

// What openpyxl reads from a workbook (see tests/support/xlsx_probe.py); an object with "error"
// when it cannot read it.
inline QJsonObject probe(const QString &xlsx)
{
    const QByteArray out = python({sourceDir() + QStringLiteral("/tests/support/xlsx_probe.py"), xlsx});
    if (out.startsWith("ERROR:"))
        return QJsonObject{{QStringLiteral("error"), QString::fromUtf8(out)}};
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &parse);
    if (!doc.isObject())
        return QJsonObject{{QStringLiteral("error"),
                            QStringLiteral("unreadable probe output: ") + parse.errorString()}};
    return doc.object();
}

// The first sheet's values as LibreOffice Calc computes them when it opens the workbook (converted
// to CSV in `workDir`): one list of cell texts per row; empty when it cannot open it.
inline QList<QStringList> calcValues(const QString &xlsx, const QString &workDir)
{
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(QStringLiteral("soffice"),
             {QStringLiteral("-env:UserInstallation=file://") + workDir + QStringLiteral("/lo"),
              QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
              QStringLiteral("csv"), QStringLiteral("--outdir"), workDir, xlsx});
    QList<QStringList> rows;
    if (!lo.waitForFinished(240000) || lo.exitCode() != 0)
        return rows;
    QString base = xlsx.mid(xlsx.lastIndexOf(QLatin1Char('/')) + 1);
    base.chop(5);
    QFile csv(workDir + QLatin1Char('/') + base + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray &line : csv.readAll().split('\n'))
        rows << QString::fromUtf8(line).trimmed().split(QLatin1Char(','));
    return rows;
}

} // namespace XlsxTools
