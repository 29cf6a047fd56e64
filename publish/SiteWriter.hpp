#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include "publish/PublishedTimetable.hpp"

namespace publish {

// The static web site of a published timetable: index.html, one page per class and per teacher, and an .ics
// calendar beside each page. Every page carries its own styles, needs no server and loads nothing from elsewhere.
// Pages are well-formed XML as well as HTML5, so that they can be read back by any XML reader.
class SiteWriter {
public:
    SiteWriter(const PublishedTimetable& timetable, QDateTime stamp);

    // File name -> contents, index.html included.
    QMap<QString, QByteArray> files() const;
    // Puts the site into the folder (created when missing) through SiteFolder: the whole site or, on failure,
    // the folder as it was, with a message that says which file and why.
    bool write(const QString& folder, QString* error) const;

    QByteArray indexPage() const;
    QByteArray classPage(int classIndex) const;
    QByteArray teacherPage(int teacherIndex) const;

    static QString escaped(const QString& text);

private:
    QString page(const QString& title, const QString& heading, const QString& body) const;
    QString periodLine() const;

    const PublishedTimetable& m_timetable;
    QDateTime m_stamp;
};

} // namespace publish
