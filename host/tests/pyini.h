// Reads an INI file the host wrote with Python's configparser, so that the tests see the files
// as another program reads them. One Python run a file: its start-up is slow on a busy machine.
#pragma once

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <string>

namespace hosttest {

class PyIni {
public:
    // Sections in file order with their values; empty when Python cannot read the file.
    explicit PyIni(const std::string& file)
    {
        static const char* script =
            "import configparser, json, sys\n"
            "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
            "c.optionxform = str\n"
            "c.read(sys.argv[1], encoding='utf-8')\n"
            "print(json.dumps({'order': c.sections(), 'values': {s: dict(c.items(s)) for s in c.sections()}}))\n";
        QProcess python;
        python.start("python3", {"-c", script, QString::fromStdString(file)});
        if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
            return;
        const QJsonObject all = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        for (const auto& s : all.value("order").toArray())
            FSections << s.toString();
        const QJsonObject values = all.value("values").toObject();
        for (auto s = values.begin(); s != values.end(); ++s) {
            const QJsonObject keys = s.value().toObject();
            for (auto k = keys.begin(); k != keys.end(); ++k)
                FValues[s.key().toStdString()][k.key().toStdString()] = k.value().toString().toStdString();
        }
    }

    const QStringList& Sections() const { return FSections; }
    // The value, or nothing when the section or key is missing.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const
    {
        const auto s = FValues.find(section);
        if (s == FValues.end())
            return std::nullopt;
        const auto k = s->second.find(key);
        if (k == s->second.end())
            return std::nullopt;
        return k->second;
    }

private:
    QStringList FSections;
    std::map<std::string, std::map<std::string, std::string>> FValues;
};

} // namespace hosttest
