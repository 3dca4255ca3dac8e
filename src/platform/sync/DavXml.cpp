/*
 * Turns WebDAV and CalDAV XML answers into plain structs and builds the XML bodies of the requests
 * that ask for them. Reading is one forward pass over a single stream reader: parseMultiStatus
 * checks the root and passes the reader to a ResponseReader for each response, whose nested
 * readers must each leave it at the end of their own element so that the caller's loop goes on at
 * the right sibling. Errors stay in the reader, where they end the loops one after another, and
 * are looked at once at the end. The request builders share no state; each describes its elements
 * to a helper that adds the document frame and the namespace prefixes.
 */
#include "platform/sync/DavXml.h"

#include <functional>

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quorvalen::platform {

namespace {

enum Namespace
{
    Dav,
    CalDav,
};

QString uri(Namespace ns)
{
    return ns == Dav ? QStringLiteral("DAV:") : QStringLiteral("urn:ietf:params:xml:ns:caldav");
}

// Compares the namespace URI and local name, not the prefix, so "D:href", "d:href" and an
// unprefixed href under a default DAV: namespace all match.
bool is(const QXmlStreamReader& xml, Namespace ns, QLatin1StringView name)
{
    return xml.namespaceUri() == uri(ns) && xml.name() == name;
}

// skipCurrentElement without a bound: an answer nested millions deep would make the reader keep
// millions of open elements. Deeper than any WebDAV answer needs is an error instead.
void skipElement(QXmlStreamReader& xml)
{
    // The element the reader stands on counts as level 1, so the loop ends exactly at its own end
    // tag. Depth is counted from here, not from the document root: 64 levels pass, and the 65th
    // raises the error.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxDavDepth) {
                // A raised error makes the reader invalid, so the loops of the callers stop too.
                // It shows up as CustomError, which parseMultiStatus tells apart from broken XML.
                xml.raiseError(QStringLiteral("deep"));
                return;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

int statusCode(const QString& line)
{
    // "HTTP/1.1 200 OK"
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    // simplified() joins runs of blanks, so the code is the second part: "HTTP/1.1 404 Not Found"
    // gives 404. A line without a second part, or with one that is not a number, gives 0.
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

// Reads one <response>; the reader stands on its start.
class ResponseReader
{
public:
    explicit ResponseReader(QXmlStreamReader& xml)
        : m_xml(xml)
    {}

    DavResponse read()
    {
        DavResponse response;
        while (m_xml.readNextStartElement()) {
            if (is(m_xml, Dav, QLatin1StringView("href"))) {
                // Reading the text moves the reader past the element, so it is kept for both uses.
                // The origin has to come from the raw text, because normaliseHref drops scheme and
                // host.
                const QString href = m_xml.readElementText();
                response.href = normaliseHref(href);
                response.origin = urlOrigin(href);
            } else if (is(m_xml, Dav, QLatin1StringView("status"))) {
                response.status = statusCode(m_xml.readElementText());
            } else if (is(m_xml, Dav, QLatin1StringView("propstat"))) {
                readPropstat(response);
            } else {
                skipElement(m_xml);
            }
        }
        return response;
    }

private:
    void readPropstat(DavResponse& response)
    {
        // The properties are gathered apart from the response, because the status that decides
        // whether they count may follow them inside the propstat.
        DavResponse props;
        int status = 0;
        while (m_xml.readNextStartElement()) {
            if (is(m_xml, Dav, QLatin1StringView("status"))) {
                status = statusCode(m_xml.readElementText());
            } else if (is(m_xml, Dav, QLatin1StringView("prop"))) {
                readProps(props);
            } else {
                skipElement(m_xml);
            }
        }
        // A propstat without a readable status has 0 here and is refused too. Nothing from it
        // reaches the response, so a 404 block naming getetag cannot disturb an ETag from a 200
        // block.
        if (status < 200 || status > 299) {
            response.refusedProps = true;
            return;
        }
        // A response may hold several accepted propstats. An empty value leaves what an earlier
        // one gave, and the flags below are joined with "or", so no later block can take a
        // property back.
        const auto take = [](std::string& into, const std::string& from) {
            if (!from.empty()) {
                into = from;
            }
        };
        take(response.etag, props.etag);
        take(response.syncToken, props.syncToken);
        if (props.contentLength >= 0) {
            response.contentLength = props.contentLength;
        }
        take(response.displayName, props.displayName);
        take(response.principal, props.principal);
        take(response.home, props.home);
        take(response.calendarData, props.calendarData);
        response.isCollection = response.isCollection || props.isCollection;
        response.isCalendar = response.isCalendar || props.isCalendar;
        response.componentsKnown = response.componentsKnown || props.componentsKnown;
        response.takesTodos = response.takesTodos || props.takesTodos;
        response.takesOthers = response.takesOthers || props.takesOthers;
    }

    // The first <href> inside the current element.
    std::string innerHref()
    {
        std::string href;
        // The loop goes on after the href is found, so that the reader ends on the closing tag of
        // the surrounding element. Stopping early would make the caller take the remaining
        // children for properties.
        while (m_xml.readNextStartElement()) {
            if (is(m_xml, Dav, QLatin1StringView("href")) && href.empty()) {
                href = normaliseHref(m_xml.readElementText());
            } else {
                skipElement(m_xml);
            }
        }
        return href;
    }

    void readProps(DavResponse& props)
    {
        while (m_xml.readNextStartElement()) {
            if (is(m_xml, Dav, QLatin1StringView("getetag"))) {
                // Only surrounding blanks go; the quotes and a W/ prefix are part of the ETag and
                // stay.
                props.etag = m_xml.readElementText().trimmed().toStdString();
            } else if (is(m_xml, Dav, QLatin1StringView("getcontentlength"))) {
                bool ok = false;
                const long long length = m_xml.readElementText().trimmed().toLongLong(&ok);
                // Text that is no number, is too big for a long long or is negative counts as not
                // given: "1200" gives 1200, "-5" gives -1.
                props.contentLength = ok && length >= 0 ? length : -1;
            } else if (is(m_xml, Dav, QLatin1StringView("sync-token"))) {
                props.syncToken = m_xml.readElementText().trimmed().toStdString();
            } else if (is(m_xml, Dav, QLatin1StringView("displayname"))) {
                props.displayName = m_xml.readElementText().trimmed().toStdString();
            } else if (is(m_xml, Dav, QLatin1StringView("current-user-principal"))) {
                props.principal = innerHref();
            } else if (is(m_xml, CalDav, QLatin1StringView("calendar-home-set"))) {
                props.home = innerHref();
            } else if (is(m_xml, CalDav, QLatin1StringView("calendar-data"))) {
                props.calendarData = m_xml.readElementText().toStdString();
            } else if (is(m_xml, Dav, QLatin1StringView("resourcetype"))) {
                while (m_xml.readNextStartElement()) {
                    // Both tests look at the element the reader stands on, so they have to come
                    // before skipElement moves it on.
                    props.isCollection = props.isCollection || is(m_xml, Dav, QLatin1StringView("collection"));
                    props.isCalendar = props.isCalendar || is(m_xml, CalDav, QLatin1StringView("calendar"));
                    skipElement(m_xml);
                }
            } else if (is(m_xml, CalDav, QLatin1StringView("supported-calendar-component-set"))) {
                // Set by the element itself, even when it lists nothing. A calendar with an empty
                // list is therefore no task calendar, while one without the element is taken to be
                // one.
                props.componentsKnown = true;
                while (m_xml.readNextStartElement()) {
                    if (is(m_xml, CalDav, QLatin1StringView("comp"))) {
                        // The attributes belong to the current start tag and are gone once the
                        // reader moves. With VEVENT and VTODO listed, both takesTodos and
                        // takesOthers end up true; a comp without a name counts as another
                        // component.
                        const bool todo = m_xml.attributes()
                                              .value(QLatin1StringView("name"))
                                              .compare(QLatin1StringView("VTODO"), Qt::CaseInsensitive)
                                          == 0;
                        props.takesTodos = props.takesTodos || todo;
                        props.takesOthers = props.takesOthers || !todo;
                    }
                    skipElement(m_xml);
                }
            } else {
                skipElement(m_xml);
            }
        }
    }

    QXmlStreamReader& m_xml;
};

// The namespaces are declared before the first element, so they land on the root and the whole
// body uses the prefixes d and c. The body runs before this returns, which is why the builders can
// capture their arguments by reference.
QByteArray document(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(uri(Dav), QStringLiteral("d"));
    xml.writeNamespace(uri(CalDav), QStringLiteral("c"));
    body(xml);
    xml.writeEndDocument();
    return out;
}

QByteArray propfind(std::initializer_list<std::pair<Namespace, const char*>> props)
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(Dav), QStringLiteral("propfind"));
        xml.writeStartElement(uri(Dav), QStringLiteral("prop"));
        for (const auto& [ns, name] : props) {
            xml.writeEmptyElement(uri(ns), QString::fromLatin1(name));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

} // namespace

std::optional<MultiStatus> parseMultiStatus(const QByteArray& bytes, std::string& error)
{
    QXmlStreamReader xml(bytes);
    MultiStatus result;
    bool root = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The declaration comes before the root, so the answer is refused before any of its
        // content is read.
        if (token == QXmlStreamReader::DTD) {
            error = "the server's answer declares a document type";
            return std::nullopt;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (!is(xml, Dav, QLatin1StringView("multistatus"))) {
            error = "the server's answer is not a WebDAV multistatus";
            return std::nullopt;
        }
        root = true;
        while (xml.readNextStartElement()) {
            if (is(xml, Dav, QLatin1StringView("response"))) {
                // Checked before the next response is read: the 500000th is still taken, and the
                // start of another one ends the parse.
                if (result.responses.size() == MaxDavResponses) {
                    error = "the server's answer lists too many resources";
                    return std::nullopt;
                }
                result.responses.push_back(ResponseReader(xml).read());
            } else if (is(xml, Dav, QLatin1StringView("sync-token"))) {
                result.syncToken = xml.readElementText().trimmed().toStdString();
            } else {
                skipElement(xml);
            }
        }
        // Only the root element matters; what follows it is not read.
        break;
    }
    // readNextStartElement returns false both at an end tag and on an error, so a cut-off answer
    // leaves the loops like a complete one. Only these checks keep a partial list from passing as
    // whole. The depth error comes first because hasError() is true for it as well.
    if (xml.error() == QXmlStreamReader::CustomError) {
        error = "the server's answer is nested too deeply";
        return std::nullopt;
    }
    if (xml.hasError() || !root) {
        error = "the server's answer is not readable XML";
        return std::nullopt;
    }
    return result;
}

std::string normaliseHref(const QString& href)
{
    const QUrl url(href.trimmed());
    const QString path = url.path(QUrl::FullyDecoded);
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/!$&'()*+,;=:@")).toStdString();
}

std::string urlOrigin(const QString& url)
{
    const QUrl parsed(url.trimmed());
    if (parsed.scheme().isEmpty() && parsed.host().isEmpty()) {
        return {};
    }
    const int port =
        parsed.port(parsed.scheme().compare(QLatin1StringView("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    const QString origin = parsed.scheme().toLower() + QStringLiteral("://") + parsed.host().toLower()
                           + QLatin1Char(':') + QString::number(port);
    return origin.toStdString();
}

QByteArray propfindPrincipal()
{
    return propfind({{Dav, "current-user-principal"}});
}

QByteArray propfindHome()
{
    return propfind({{CalDav, "calendar-home-set"}});
}

QByteArray propfindCollections()
{
    // These are the properties isTaskCalendar() decides by, together with the name to show.
    return propfind({{Dav, "resourcetype"}, {Dav, "displayname"}, {CalDav, "supported-calendar-component-set"}});
}

QByteArray propfindSyncToken()
{
    return propfind({{Dav, "sync-token"}});
}

QByteArray propfindEtags()
{
    // The resource type lets collections be told from the tasks listed beside them.
    return propfind({{Dav, "getetag"}, {Dav, "resourcetype"}, {Dav, "getcontentlength"}});
}

QByteArray syncCollection(const std::string& token)
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(Dav), QStringLiteral("sync-collection"));
        // The token limits the answer to changes since it was handed out; an empty one asks for
        // the full first listing. Level 1 covers the direct members only.
        xml.writeTextElement(uri(Dav), QStringLiteral("sync-token"), QString::fromStdString(token));
        xml.writeTextElement(uri(Dav), QStringLiteral("sync-level"), QStringLiteral("1"));
        xml.writeStartElement(uri(Dav), QStringLiteral("prop"));
        xml.writeEmptyElement(uri(Dav), QStringLiteral("getetag"));
        xml.writeEmptyElement(uri(Dav), QStringLiteral("getcontentlength"));
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray taskQuery()
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(CalDav), QStringLiteral("calendar-query"));
        xml.writeStartElement(uri(Dav), QStringLiteral("prop"));
        xml.writeEmptyElement(uri(Dav), QStringLiteral("getetag"));
        xml.writeEndElement();
        xml.writeStartElement(uri(CalDav), QStringLiteral("filter"));
        xml.writeStartElement(uri(CalDav), QStringLiteral("comp-filter"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
        // An empty element's tag stays open until the next write, so the attribute below still
        // belongs to it and it needs no end call. The three calls that follow close the outer
        // comp-filter, the filter and the query.
        xml.writeEmptyElement(uri(CalDav), QStringLiteral("comp-filter"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VTODO"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray proppatchDisplayName(const QString& displayName)
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(Dav), QStringLiteral("propertyupdate"));
        xml.writeStartElement(uri(Dav), QStringLiteral("set"));
        xml.writeStartElement(uri(Dav), QStringLiteral("prop"));
        // The writer escapes the text, so a name with "&" or "<" is fine. Only the name is set,
        // leaving the other properties alone.
        xml.writeTextElement(uri(Dav), QStringLiteral("displayname"), displayName);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray calendarMultiget(const std::vector<std::string>& hrefs)
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(CalDav), QStringLiteral("calendar-multiget"));
        xml.writeStartElement(uri(Dav), QStringLiteral("prop"));
        xml.writeEmptyElement(uri(Dav), QStringLiteral("getetag"));
        xml.writeEmptyElement(uri(CalDav), QStringLiteral("calendar-data"));
        xml.writeEndElement();
        for (const std::string& href : hrefs) {
            xml.writeTextElement(uri(Dav), QStringLiteral("href"), QString::fromStdString(href));
        }
        xml.writeEndElement();
    });
}

namespace {

// The properties of a task collection of ours: its name, and that it holds to-dos only.
void writeTaskCollectionProps(QXmlStreamWriter& xml, const QString& displayName)
{
    // The caller has to have its root element open. Everything started here is closed here, so the
    // same block fits under both mkcalendar and propertyupdate.
    xml.writeStartElement(uri(Dav), QStringLiteral("set"));
    xml.writeStartElement(uri(Dav), QStringLiteral("prop"));
    xml.writeTextElement(uri(Dav), QStringLiteral("displayname"), displayName);
    xml.writeStartElement(uri(CalDav), QStringLiteral("supported-calendar-component-set"));
    xml.writeEmptyElement(uri(CalDav), QStringLiteral("comp"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VTODO"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray mkcalendar(const QString& displayName)
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(CalDav), QStringLiteral("mkcalendar"));
        writeTaskCollectionProps(xml, displayName);
        xml.writeEndElement();
    });
}

QByteArray proppatchTaskCollection(const QString& displayName)
{
    return document([&](QXmlStreamWriter& xml) {
        xml.writeStartElement(uri(Dav), QStringLiteral("propertyupdate"));
        writeTaskCollectionProps(xml, displayName);
        xml.writeEndElement();
    });
}

} // namespace quorvalen::platform
