#include "core/gis/TZtGisExport.h"

#include "core/browser/TZtLakeReportData.h"
#include "core/browser/ZtLakeCentre.h"
#include "core/data/EZtDataError.h"
#include "core/data/TZtFastStatement.h"
#include "core/lakedata/ZtCoordinates.h"
#include "core/lakedata/ZtSurveyRules.h"
#include "core/localization/ZtCode.h"
#include "core/localization/ZtLocalize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How a column is written.
enum Kind
{
    kInt,
    kReal,
    kText,
    kDate,
    kLookup, // a description in the session language, from <column>_ENG / <column>_ITA
    kBound   // a limit in decimal degrees, from the <column>Deg/Min/Sec/Suf group
};

// A column of a layer: where its value comes from, its label (a dictionary field code, or a UI
// text code for columns the dictionary has no entry for) and its kind.
struct FieldDef
{
    const char *column;
    const char *label;
    Kind kind;
};

// Lakes and lake centres carry the same attributes.
const FieldDef kLakeFields[] = {
    {"LakeID", "Q20A", kInt},
    {"LakeName", "010101", kText},
    {"ExtraID", "010102", kText},
    {"LKUPCountry", "010103", kText},
    {"LKUPRegion", "010104", kText},
    {"LKUPProvince", "010105", kText},
    {"LKUPOrigin", "010201", kLookup},
    {"LKUPTipology", "010202", kLookup},
    {"LKUPLocation", "010203", kLookup},
    {"LatitudeSouth", "010204", kBound},
    {"LongitudeWest", "010209", kBound},
    {"LatitudeNorth", "010214", kBound},
    {"LongitudeEast", "010219", kBound},
    {"Altitude", "010224", kInt},
    {"CatchmentAltitude", "010225", kInt},
    {"CatchmentArea", "010301", kReal},
    {"BanksSlope", "010302", kReal},
    {"ShorelineLength", "010303", kReal},
    {"Area", "010304", kReal},
    {"Volume", "010305", kInt},
    {"DepthMax", "010306", kReal},
    {"DepthAvg", "010307", kReal},
    {"RetentionTime", "010308", kReal},
    {"Discharge", "010309", kText},
    {"CALARatio", "010310", kReal},
    {"VariationLevel", "010311", kText},
    {"RainFall", "010401", kReal},
    {"TempMaxJan", "010402", kReal},
    {"TempMaxJul", "010403", kReal},
    {"LKUPGeoSubstrate", "010404", kLookup},
    {"LKUPTermedCirc", "010501", kLookup},
    {"Transparency", "010502", kReal},
    {"LKUPTrophicClass", "010503", kLookup},
    {"Notes", "010601", kText},
};

// The SFI result columns of a survey, which a shore zone repeats for its latest survey.
const FieldDef kResultFields[] = {
    {"IFP", "070101", kInt},      {"IFP_score", "070103", kReal}, {"IFP_Pc1", "070104", kReal},
    {"IFP_Pc2", "070105", kReal}, {"IFP_Pc3", "070106", kReal},   {"IFP_Pc4", "070107", kReal},
    {"IFP_Pc5", "070108", kReal},
};

const FieldDef kZoneFields[] = {
    {"ShoreID", "Q20B", kInt},           {"LakeID", "Q20A", kInt},
    {"LakeName", "010101", kText},       {"ShoreName", "020101", kText},
    {"Description", "020102", kText},    {"IdentificationDate", "020103", kDate},
    {"LatitudeSouth", "020201", kBound}, {"LongitudeWest", "020206", kBound},
    {"LatitudeNorth", "020211", kBound}, {"LongitudeEast", "020216", kBound},
    {"Notes", "020301", kText},          {"SurveyCount", "Q20C", kInt},
    {"LatestSurveyDate", "Q20D", kDate},
};

constexpr std::size_t kZoneShoreName = 3; // where kZoneFields has the shore zone's name

const FieldDef kSurveyFields[] = {
    {"SurveyID", "Q20E", kInt},      {"ShoreID", "Q20B", kInt},      {"LakeID", "Q20A", kInt},
    {"LakeName", "010101", kText},   {"ShoreName", "020101", kText}, {"FormNumber", "030101", kInt},
    {"SurveyDate", "030102", kDate}, {"Surveyor", "030103", kText},  {"Arbo", "040101", kReal},
    {"Arbu", "040102", kReal},       {"Cann", "040103", kReal},      {"Erbe", "040104", kReal},
    {"Nudo", "040105", kReal},       {"Igro", "040201", kReal},      {"Nigr", "040202", kReal},
    {"Esot", "040203", kReal},       {"Ampie", "040301", kInt},      {"Co_va", "040401", kReal},
    {"Co_cb", "040402", kReal},      {"Co_ca", "040403", kReal},     {"Inter", "040501", kReal},
    {"Tipol", "040601", kReal},      {"Usete", "050101", kInt},      {"Strad", "050201", kReal},
    {"Ferro", "050202", kReal},      {"Parch", "050203", kReal},     {"Strut", "050301", kReal},
    {"Pende", "050401", kInt},       {"Concp", "050402", kInt},      {"Conca", "050403", kReal},
    {"Conve", "050404", kReal},      {"Compl", "050405", kReal},     {"Artif", "050406", kReal},
    {"Canal", "050407", kReal},      {"Eterv", "050408", kReal},     {"Val", "060101", kInt},
    {"IFP", "070101", kInt},         {"IFP_leaf", "070102", kInt},   {"IFP_score", "070103", kReal},
    {"IFP_Pc1", "070104", kReal},    {"IFP_Pc2", "070105", kReal},   {"IFP_Pc3", "070106", kReal},
    {"IFP_Pc4", "070107", kReal},    {"IFP_Pc5", "070108", kReal},   {"Notes", "080101", kText},
};

template <std::size_t N> std::vector<FieldDef> defs(const FieldDef (&a)[N])
{
    return std::vector<FieldDef>(a, a + N);
}

struct Cancelled
{
};

struct Failure
{
    QString message;
};

// Where a row lies: its box when all four limits are there, its centre when each pair has at
// least one limit (a missing one collapses onto the other, as the lake-centre rule does).
struct Place
{
    std::optional<double> bound[4]; // south, west, north, east
    bool hasBox = false;
    bool hasCentre = false;
    double latitude = 0;
    double longitude = 0;
};

double decimalOf(const TZtCoordinate &c)
{
    const bool negative = c.Suf == QLatin1String("2") || c.Suf == QLatin1String("4");
    return ZtDmsToDecimal(int(c.Deg), int(c.Min), c.Sec, negative);
}

Place placeOf(const TZtLakeBounds &b)
{
    Place p;
    const TZtCoordinate *limits[4] = {&b.South, &b.West, &b.North, &b.East};
    for (int i = 0; i < 4; ++i)
        if (!ZtCoordinateMissing(*limits[i]))
            p.bound[i] = decimalOf(*limits[i]);
    p.hasBox = p.bound[0] && p.bound[1] && p.bound[2] && p.bound[3];
    const bool hasLatitude = p.bound[0] || p.bound[2], hasLongitude = p.bound[1] || p.bound[3];
    p.hasCentre = hasLatitude && hasLongitude;
    if (p.hasCentre) {
        const double s = p.bound[0].value_or(p.bound[2].value_or(0)),
                     n = p.bound[2].value_or(p.bound[0].value_or(0)),
                     w = p.bound[1].value_or(p.bound[3].value_or(0)),
                     e = p.bound[3].value_or(p.bound[1].value_or(0));
        p.latitude = (s + n) / 2;
        p.longitude = (w + e) / 2;
    }
    return p;
}

std::unique_ptr<OGRGeometry> boxOf(const Place &p)
{
    if (!p.hasBox)
        return nullptr;
    const double s = *p.bound[0], w = *p.bound[1], n = *p.bound[2], e = *p.bound[3];
    auto ring = std::make_unique<OGRLinearRing>();
    ring->addPoint(w, s);
    ring->addPoint(e, s);
    ring->addPoint(e, n);
    ring->addPoint(w, n);
    ring->addPoint(w, s);
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    return polygon;
}

std::unique_ptr<OGRGeometry> pointOf(const Place &p)
{
    if (!p.hasCentre)
        return nullptr;
    return std::make_unique<OGRPoint>(p.longitude, p.latitude);
}

// Both texts of a UI text code, whatever the session language.
std::pair<QString, QString> uiTexts(const char *code)
{
    for (const TZtCodeRow &row : ZtCodeRows(ZtCode_UI_LOCALIZER))
        if (qstrcmp(row.code, code) == 0)
            return {QString::fromUtf8(row.text1), QString::fromUtf8(row.text2)};
    return {QString::fromLatin1(code), QString::fromLatin1(code)};
}

const char *driverName(TZtGisFormat f)
{
    switch (f) {
    case gfGeoPackage:
        return "GPKG";
    case gfGeoJSON:
        return "GeoJSON";
    case gfKML:
        return "KML";
    case gfCSV:
        return "CSV";
    }
    return "GPKG";
}

QString gdalMessage()
{
    const QString m = QString::fromUtf8(CPLGetLastErrorMsg());
    return m.isEmpty() ? QStringLiteral("GDAL") : m;
}

// The layer file of a one-layer format: "<name>_<layer>.<ext>".
QString layerFile(const QString &target, TZtGisLayer layer)
{
    const QFileInfo fi(target);
    return fi.dir().filePath(fi.completeBaseName() + QLatin1Char('_') + ZtGisLayerName(layer) +
                             QLatin1Char('.') + fi.suffix());
}

// The temporary name a file is written under; it keeps the extension the driver goes by.
QString tempFile(const QString &target)
{
    const QFileInfo fi(target);
    return fi.dir().filePath(QLatin1Char('~') + fi.completeBaseName() + QStringLiteral(".partial.") +
                             fi.suffix());
}

// Reads the rows of a query on a connection of its own in a thread of its own and hands them over
// in blocks (the cells of consecutive rows), a few blocks ahead of the consumer.
class TZtRowReader
{
public:
    TZtRowReader(const QSqlDatabase &db, const QString &sql, int columns)
        : m_source(db.connectionName()), m_sql(sql), m_columns(columns)
    {
        m_thread = std::thread([this] { work(); });
    }
    ~TZtRowReader()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // The next block; empty at the end. A read failure raises Failure.
    std::vector<QVariant> next()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_blocks.empty() || m_done; });
        if (!m_blocks.empty()) {
            std::vector<QVariant> block = std::move(m_blocks.front());
            m_blocks.pop_front();
            m_changed.notify_all();
            return block;
        }
        if (!m_error.isEmpty())
            throw Failure{m_error};
        return {};
    }

private:
    static constexpr int kRows = 1024;
    static constexpr std::size_t kAhead = 4;

    // False when the consumer has gone.
    bool hand(std::vector<QVariant> &block)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_blocks.size() < kAhead || m_stop; });
        if (m_stop)
            return false;
        m_blocks.push_back(std::move(block));
        block = {};
        block.reserve(std::size_t(kRows) * std::size_t(m_columns));
        m_changed.notify_all();
        return true;
    }

    void work()
    {
        QString error;
        const QString name = QStringLiteral("ZtGisExport-%1").arg(quintptr(this));
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_source, name);
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                try {
                    // The engine's own statement: the driver layer's cost per value would be
                    // most of the reading here.
                    TZtFastStatement q(db, m_sql);
                    std::vector<QVariant> block;
                    block.reserve(std::size_t(kRows) * std::size_t(m_columns));
                    bool going = true;
                    TZtFastStatement::TStep step = TZtFastStatement::stRow;
                    while (going && (step = q.step()) == TZtFastStatement::stRow) {
                        for (int i = 0; i < m_columns; ++i)
                            block.push_back(q.columnValue(i));
                        if (block.size() == std::size_t(kRows) * std::size_t(m_columns))
                            going = hand(block);
                    }
                    if (going && step == TZtFastStatement::stError)
                        error = q.errorMessage();
                    else if (going && !block.empty())
                        hand(block);
                } catch (const EZtError &e) {
                    error = e.message();
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        std::lock_guard lock(m_mutex);
        m_error = error;
        m_done = true;
        m_changed.notify_all();
    }

    const QString m_source;
    const QString m_sql;
    const int m_columns;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<QVariant>> m_blocks;
    bool m_stop = false;
    bool m_done = false;
    QString m_error;
    std::thread m_thread;
};

// A query's columns by name, each name looked up once: the bounds are read by name from every row.
class TZtColumnsByName
{
public:
    explicit TZtColumnsByName(const QSqlQuery &q) : m_query(q), m_record(q.record()) {}
    QVariant operator()(const QString &name)
    {
        auto at = m_index.constFind(name);
        if (at == m_index.cend())
            at = m_index.insert(name, m_record.indexOf(name));
        return *at >= 0 ? m_query.value(*at) : QVariant();
    }

private:
    const QSqlQuery &m_query;
    const QSqlRecord m_record;
    QHash<QString, int> m_index;
};

class Exporter
{
public:
    Exporter(const QSqlDatabase &db, const TZtGisExportOptions &options, const TZtGisProgress &progress)
        : m_db(db), m_options(options), m_progress(progress), m_english(ZtLanguageIsEnglish())
    {
        m_srs.importFromEPSG(4326);
        m_srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    ~Exporter() { closeAll(); }

    QStringList run();
    void discard();

private:
    struct Out
    {
        GDALDataset *ds = nullptr;
        bool ownsDs = false;
        OGRLayer *layer = nullptr;
        std::vector<FieldDef> fields;
        std::vector<int> index;           // OGR field index per definition
        std::vector<OGRFieldType> types;  // OGR field type per definition
        std::unique_ptr<OGRFeature> feature; // reused for every row of the layer
        QString temp;
        QString target;
    };

    void loadLabels();
    QString fieldName(const FieldDef &f) const;
    Out *openLayer(TZtGisLayer layer, OGRwkbGeometryType type, std::vector<FieldDef> fields);
    GDALDataset *create(const QString &temp);
    void write(Out &out, const QVariant *const *values, std::unique_ptr<OGRGeometry> geometry);
    void write(Out &out, const std::vector<QVariant> &values, std::unique_ptr<OGRGeometry> geometry);
    void step();
    QSqlQuery exec(const QString &sql);
    qint64 count(const char *table);
    bool wanted(const QVariant &lakeId) const
    {
        return !m_options.lakeIds || m_options.lakeIds->contains(lakeId.toInt());
    }
    void closeAll();
    QString closeWhileLive(bool *cancelled);
    void writeStagedKml();

    QSqlDatabase m_db;
    const TZtGisExportOptions &m_options;
    const TZtGisProgress &m_progress;
    const bool m_english;
    OGRSpatialReference m_srs;
    QHash<QString, std::pair<QString, QString>> m_labels; // dictionary code -> English, Italian
    std::vector<std::unique_ptr<Out>> m_outs;
    GDALDataset *m_shared = nullptr; // the one file of a multi-layer format
    qint64 m_done = 0;
    qint64 m_total = 0;
};

void Exporter::loadLabels()
{
    QSqlQuery q = exec(QStringLiteral("SELECT DataField, LabelENG, LabelITA FROM DataIndicator"));
    while (q.next())
        m_labels.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
}

QString Exporter::fieldName(const FieldDef &f) const
{
    std::pair<QString, QString> texts;
    if (f.label[0] == 'Q')
        texts = uiTexts(f.label);
    else
        texts = m_labels.value(QLatin1String(f.label), {QLatin1String(f.column), QLatin1String(f.column)});
    if (m_options.format == gfCSV)
        return texts.first == texts.second || texts.second.isEmpty()
                   ? texts.first
                   : texts.first + QStringLiteral(" / ") + texts.second;
    // GeoPackage, GeoJSON and KML take any name; 63 characters keep it usable where the layer is
    // loaded on into a database (PostGIS cuts identifiers there).
    return texts.first.left(63);
}

QSqlQuery Exporter::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw Failure{q.lastError().text()};
    return q;
}

qint64 Exporter::count(const char *table)
{
    QSqlQuery q = exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void Exporter::step()
{
    ++m_done;
    if (m_progress && (m_done & 511) == 0 && !m_progress(m_done, m_total))
        throw Cancelled{};
}

GDALDataset *Exporter::create(const QString &temp)
{
    QFile::remove(temp);
    GDALDriver *driver = GetGDALDriverManager()->GetDriverByName(driverName(m_options.format));
    if (!driver)
        throw Failure{
            QStringLiteral("GDAL has no %1 driver").arg(QLatin1String(driverName(m_options.format)))};
    GDALDataset *ds = driver->Create(temp.toUtf8().constData(), 0, 0, 0, GDT_Unknown, nullptr);
    if (!ds)
        throw Failure{gdalMessage()};
    return ds;
}

Exporter::Out *Exporter::openLayer(TZtGisLayer layer, OGRwkbGeometryType type, std::vector<FieldDef> fields)
{
    auto out = std::make_unique<Out>();
    if (ZtGisFormatIsMultiLayer(m_options.format)) {
        out->target = m_options.fileName;
        if (!m_shared) {
            out->temp = tempFile(out->target);
            out->ownsDs = true;
            if (m_options.format == gfKML) {
                // KML is written one layer after the other; the layers are gathered in memory first.
                m_shared = GetGDALDriverManager()->GetDriverByName("Memory")->Create("", 0, 0, 0, GDT_Unknown,
                                                                                     nullptr);
                if (!m_shared)
                    throw Failure{gdalMessage()};
            } else {
                m_shared = create(out->temp);
            }
            // One transaction for the whole file: a GeoPackage writes far faster so.
            m_shared->StartTransaction(FALSE);
        }
        out->ds = m_shared;
    } else {
        out->target = layerFile(m_options.fileName, layer);
        out->temp = tempFile(out->target);
        out->ds = create(out->temp);
        out->ownsDs = true;
    }
    CPLStringList layerOptions;
    if (m_options.format == gfCSV)
        layerOptions.SetNameValue("GEOMETRY", type == wkbPoint ? "AS_XY" : "AS_WKT");
    if (m_options.format == gfGeoJSON)
        layerOptions.SetNameValue("RFC7946", "YES");
    const QByteArray name = ZtGisLayerName(layer).toUtf8();
    out->layer = out->ds->CreateLayer(name.constData(), &m_srs, type, layerOptions.List());
    if (!out->layer)
        throw Failure{gdalMessage()};
    QSet<QString> used;
    for (const FieldDef &f : fields) {
        QString fname = fieldName(f);
        for (int n = 2; used.contains(fname.toLower()); ++n)
            fname = fieldName(f).left(58) + QStringLiteral(" (%1)").arg(n);
        used.insert(fname.toLower());
        OGRFieldType t = OFTString;
        switch (f.kind) {
        case kInt:
            t = OFTInteger;
            break;
        case kReal:
        case kBound:
            t = OFTReal;
            break;
        case kDate:
            // KML and CSV would write a date as 2024/05/01: those get the ISO text instead.
            t = m_options.format == gfGeoPackage || m_options.format == gfGeoJSON ? OFTDate : OFTString;
            break;
        default:
            break;
        }
        const QByteArray utf8 = fname.toUtf8();
        OGRFieldDefn defn(utf8.constData(), t);
        if (out->layer->CreateField(&defn) != OGRERR_NONE)
            throw Failure{gdalMessage()};
        out->index.push_back(out->layer->GetLayerDefn()->GetFieldIndex(utf8.constData()));
        out->types.push_back(t);
    }
    out->fields = std::move(fields);
    out->feature = std::make_unique<OGRFeature>(out->layer->GetLayerDefn());
    m_outs.push_back(std::move(out));
    return m_outs.back().get();
}

void Exporter::write(Out &out, const std::vector<QVariant> &values, std::unique_ptr<OGRGeometry> geometry)
{
    std::vector<const QVariant *> cells;
    cells.reserve(values.size());
    for (const QVariant &v : values)
        cells.push_back(&v);
    write(out, cells.data(), std::move(geometry));
}

void Exporter::write(Out &out, const QVariant *const *values, std::unique_ptr<OGRGeometry> geometry)
{
    OGRFeature &f = *out.feature;
    f.Reset();
    for (std::size_t i = 0; i < out.fields.size(); ++i) {
        const QVariant &v = *values[i];
        const int idx = out.index[i];
        const Kind kind = out.fields[i].kind;
        if (v.isNull()) {
            f.SetFieldNull(idx);
            continue;
        }
        switch (kind) {
        case kInt:
        case kReal:
        case kBound:
            // An empty text in a number column is no number.
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                f.SetFieldNull(idx);
            else if (kind == kInt)
                f.SetField(idx, v.toInt());
            else
                f.SetField(idx, v.toDouble());
            break;
        case kDate: {
            // Stored as date-times, as survey dates are; the date part is what a GIS shows.
            const QDate d = ZtSurveyDateFromField(v);
            if (!d.isValid())
                f.SetFieldNull(idx);
            else if (out.types[i] == OFTDate)
                f.SetField(idx, d.year(), d.month(), d.day());
            else
                f.SetField(idx, d.toString(Qt::ISODate).toUtf8().constData());
            break;
        }
        default:
            f.SetField(idx, v.toString().toUtf8().constData());
        }
    }
    if (geometry)
        f.SetGeometryDirectly(geometry.release());
    if (out.layer->CreateFeature(&f) != OGRERR_NONE)
        throw Failure{gdalMessage()};
}

QStringList Exporter::run()
{
    loadLabels();
    const int layers = m_options.layers;
    const bool lakes = layers & (glLakes | glLakeCentres), zones = layers & glShoreZones,
               surveys = layers & glSurveys;
    // Progress counts rows read: lakes always (their names go on every layer), shore zones and
    // surveys when a layer needs them.
    m_total = count("Lake") + (zones || surveys ? count("ShoreZone") : 0) +
              (zones || surveys ? count("Survey") : 0);
    if (m_progress && !m_progress(0, m_total))
        throw Cancelled{};

    // GDAL builds the spatial index of one layer of a GeoPackage in a thread of its own while the
    // rows are written, instead of after them: the first layer created from GDAL 3.7 on, the
    // second before. The surveys, by far the biggest layer, are created in that place.
    std::vector<TZtGisLayer> order;
    for (TZtGisLayer l : {glLakes, glLakeCentres, glShoreZones, glSurveys})
        if (layers & l)
            order.push_back(l);
    if (m_options.format == gfGeoPackage && surveys) {
        const std::size_t at = std::atoi(GDALVersionInfo("VERSION_NUM")) < 3070000 ? 1 : 0;
        if (at < order.size()) {
            order.pop_back();
            order.insert(order.begin() + std::ptrdiff_t(at), glSurveys);
        }
    }
    Out *lakeBoxes = nullptr, *lakeCentres = nullptr, *zoneBoxes = nullptr, *surveyPoints = nullptr;
    for (TZtGisLayer l : order) {
        switch (l) {
        case glLakes:
            lakeBoxes = openLayer(glLakes, wkbPolygon, defs(kLakeFields));
            break;
        case glLakeCentres:
            lakeCentres = openLayer(glLakeCentres, wkbPoint, defs(kLakeFields));
            break;
        case glShoreZones: {
            auto d = defs(kZoneFields);
            d.insert(d.end(), std::begin(kResultFields), std::end(kResultFields));
            zoneBoxes = openLayer(glShoreZones, wkbPolygon, std::move(d));
            break;
        }
        default:
            surveyPoints = openLayer(glSurveys, wkbPoint, defs(kSurveyFields));
        }
    }

    QHash<int, QVariant> lakeNames;
    {
        QSqlQuery q = exec(TZtLakeReportData::lakeQuerySql(false));
        TZtColumnsByName byName(q);
        const QSqlRecord r = q.record();
        std::vector<int> cols;
        for (const FieldDef &f : kLakeFields) {
            const QString c = QLatin1String(f.column);
            cols.push_back(f.kind == kLookup
                               ? r.indexOf(c + (m_english ? QStringLiteral("_ENG") : QStringLiteral("_ITA")))
                               : r.indexOf(c));
        }
        while (q.next()) {
            step();
            const QVariant id = q.value(QStringLiteral("LakeID"));
            lakeNames.insert(id.toInt(), q.value(QStringLiteral("LakeName")).toString());
            if (!wanted(id) || !lakes)
                continue;
            const Place place = placeOf(ZtLakeBoundsFromRow(std::ref(byName)));
            std::vector<QVariant> values;
            int b = 0;
            for (std::size_t i = 0; i < std::size(kLakeFields); ++i) {
                if (kLakeFields[i].kind != kBound)
                    values.push_back(q.value(cols[i]));
                else
                    values.push_back(place.bound[b] ? QVariant(*place.bound[b]) : QVariant());
                b += kLakeFields[i].kind == kBound;
            }
            if (lakeBoxes)
                write(*lakeBoxes, values, boxOf(place));
            if (lakeCentres)
                write(*lakeCentres, values, pointOf(place));
        }
        if (q.lastError().isValid())
            throw Failure{q.lastError().text()};
    }

    if (zones || surveys) {
        // Shore zones are held until their surveys are counted; surveys need their zone's centre.
        struct Zone
        {
            std::vector<QVariant> values;
            Place place;
            int surveys = 0;
            QString latestDate;
            int latestId = 0;
            std::vector<QVariant> result;
        };
        QHash<int, Zone> zoneOf;
        std::vector<int> order;
        QSqlQuery q = exec(QStringLiteral("SELECT * FROM ShoreZone ORDER BY LakeID, ShoreID"));
        const QSqlRecord r = q.record();
        TZtColumnsByName byName(q);
        std::vector<int> cols;
        for (const FieldDef &f : kZoneFields)
            cols.push_back(r.indexOf(QLatin1String(f.column)));
        while (q.next()) {
            step();
            const QVariant lakeId = q.value(QStringLiteral("LakeID"));
            if (!wanted(lakeId))
                continue;
            Zone z;
            z.place = placeOf(ZtLakeBoundsFromRow(std::ref(byName)));
            int b = 0;
            for (std::size_t i = 0; i < std::size(kZoneFields); ++i) {
                const QLatin1String c(kZoneFields[i].column);
                if (kZoneFields[i].kind == kBound)
                    z.values.push_back(z.place.bound[b] ? QVariant(*z.place.bound[b]) : QVariant());
                else if (c == QLatin1String("LakeName"))
                    z.values.push_back(lakeNames.value(lakeId.toInt()));
                else
                    z.values.push_back(cols[i] >= 0 ? q.value(cols[i]) : QVariant());
                b += kZoneFields[i].kind == kBound;
            }
            z.result.resize(std::size(kResultFields));
            const int id = q.value(QStringLiteral("ShoreID")).toInt();
            order.push_back(id);
            zoneOf.insert(id, std::move(z));
        }
        if (q.lastError().isValid())
            throw Failure{q.lastError().text()};

        // Only the columns a layer needs are read: the surveys table is the big one.
        QStringList columns = {QStringLiteral("LakeID"), QStringLiteral("ShoreID"),
                               QStringLiteral("SurveyID"), QStringLiteral("SurveyDate")};
        const auto &readFields =
            surveys ? std::vector<FieldDef>(std::begin(kSurveyFields), std::end(kSurveyFields))
                    : defs(kResultFields);
        for (const FieldDef &f : readFields)
            if (!columns.contains(QLatin1String(f.column)) &&
                QLatin1String(f.column) != QLatin1String("LakeName") &&
                QLatin1String(f.column) != QLatin1String("ShoreName"))
                columns << QLatin1String(f.column);
        // The biggest table is read on a connection of its own in another thread, so reading the
        // database and writing the file run side by side.
        TZtRowReader reader(m_db,
                            QStringLiteral("SELECT %1 FROM Survey ORDER BY LakeID, ShoreID, SurveyID")
                                .arg(columns.join(QStringLiteral(", "))),
                            int(columns.size()));
        std::vector<int> surveyCols, resultCols;
        for (const FieldDef &f : kSurveyFields)
            surveyCols.push_back(int(columns.indexOf(QLatin1String(f.column))));
        for (const FieldDef &f : kResultFields)
            resultCols.push_back(int(columns.indexOf(QLatin1String(f.column))));
        const int cLake = 0, cShore = 1, cId = 2, cDate = 3; // the first four columns asked for
        const std::size_t width = std::size_t(columns.size());
        // The cells of a survey point: the row's own, or the lake's and shore zone's names (-1, -2).
        for (std::size_t i = 0; i < std::size(kSurveyFields); ++i) {
            const QLatin1String c(kSurveyFields[i].column);
            if (c == QLatin1String("LakeName"))
                surveyCols[i] = -1;
            else if (c == QLatin1String("ShoreName"))
                surveyCols[i] = -2;
        }
        const QVariant none;
        std::vector<const QVariant *> cells(std::size(kSurveyFields));
        // Surveys come ordered by lake and shore zone: the last ones looked up are usually the next.
        int lastLake = std::numeric_limits<int>::min();
        const QVariant *lakeName = &none;
        auto z = zoneOf.end();
        for (std::vector<QVariant> block = reader.next(); !block.empty(); block = reader.next()) {
            for (std::size_t at = 0; at < block.size(); at += width) {
                const QVariant *row = block.data() + at;
                step();
                const QVariant &lakeId = row[cLake];
                if (!wanted(lakeId))
                    continue;
                const int shoreId = row[cShore].toInt();
                if (z == zoneOf.end() || z.key() != shoreId)
                    z = zoneOf.find(shoreId);
                if (z != zoneOf.end()) {
                    // The latest survey: latest date, then the latest entered of that date.
                    const QString date = row[cDate].toString();
                    const int id = row[cId].toInt();
                    ++z->surveys;
                    if (z->surveys == 1 || date > z->latestDate ||
                        (date == z->latestDate && id > z->latestId)) {
                        z->latestDate = date;
                        z->latestId = id;
                        for (std::size_t i = 0; i < resultCols.size(); ++i)
                            z->result[i] = row[resultCols[i]];
                    }
                }
                if (!surveyPoints)
                    continue;
                if (const int lake = lakeId.toInt(); lake != lastLake) {
                    const auto name = lakeNames.constFind(lake);
                    lakeName = name != lakeNames.cend() ? &*name : &none;
                    lastLake = lake;
                }
                const QVariant *shoreName = z != zoneOf.end() ? &z->values[kZoneShoreName] : &none;
                for (std::size_t i = 0; i < cells.size(); ++i)
                    cells[i] = surveyCols[i] >= 0 ? &row[surveyCols[i]]
                                                  : (surveyCols[i] == -1 ? lakeName : shoreName);
                write(*surveyPoints, cells.data(), z != zoneOf.end() ? pointOf(z->place) : nullptr);
            }
        }

        if (zoneBoxes) {
            // Writing the boxes is progress too, now that their number is known.
            m_total += qint64(order.size());
            for (int id : order) {
                step();
                Zone &z = zoneOf[id];
                std::vector<QVariant> values = z.values;
                values[std::size(kZoneFields) - 2] = z.surveys;
                values[std::size(kZoneFields) - 1] = z.surveys ? QVariant(z.latestDate) : QVariant();
                values.insert(values.end(), z.result.begin(), z.result.end());
                write(*zoneBoxes, values, boxOf(z.place));
            }
        }
    }

    if (m_shared && m_shared->CommitTransaction() != OGRERR_NONE && m_options.format == gfGeoPackage)
        throw Failure{gdalMessage()};
    if (m_options.format == gfKML)
        writeStagedKml();
    // Every dataset is closed (and flushed) before any file takes its final name.
    QStringList temps, targets;
    for (const auto &out : m_outs)
        if (out->ownsDs) {
            temps << out->temp;
            targets << out->target;
        }
    bool cancelled = false;
    const QString failure = closeWhileLive(&cancelled);
    if (!failure.isEmpty())
        throw Failure{failure};
    if (cancelled)
        throw Cancelled{};
    for (qsizetype i = 0; i < temps.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(temps[i].toStdString(), targets[i].toStdString(), ec);
        if (ec)
            throw Failure{QStringLiteral("%1: %2").arg(targets[i], QString::fromStdString(ec.message()))};
    }
    return targets;
}

void Exporter::writeStagedKml()
{
    GDALDataset *kml = create(m_outs.front()->temp);
    for (auto &out : m_outs) {
        OGRFeatureDefn *defn = out->layer->GetLayerDefn();
        OGRLayer *layer = kml->CreateLayer(out->layer->GetName(), &m_srs, defn->GetGeomType(), nullptr);
        if (!layer) {
            GDALClose(kml);
            throw Failure{gdalMessage()};
        }
        // Placemarks are labelled by the KML "Name" field: the shore zone's name where the layer has
        // one (with the form number for surveys), else the lake's.
        OGRFieldDefn label("Name", OFTString);
        layer->CreateField(&label);
        for (int i = 0; i < defn->GetFieldCount(); ++i)
            layer->CreateField(defn->GetFieldDefn(i));
        const int shoreAt = defn->GetFieldIndex(fieldName(kZoneFields[kZoneShoreName]).toUtf8().constData());
        const int lakeAt = defn->GetFieldIndex(fieldName(kZoneFields[kZoneShoreName - 1]).toUtf8().constData());
        const int formAt = defn->GetFieldIndex(fieldName(kSurveyFields[5]).toUtf8().constData());
        out->layer->ResetReading();
        qint64 n = 0;
        for (auto &f : *out->layer) {
            OGRFeature copy(layer->GetLayerDefn());
            copy.SetFrom(f.get());
            QString name = QString::fromUtf8(f->GetFieldAsString(shoreAt >= 0 ? shoreAt : std::max(lakeAt, 0)));
            if (formAt >= 0 && f->IsFieldSetAndNotNull(formAt))
                name += QStringLiteral(" #") + QString::fromUtf8(f->GetFieldAsString(formAt));
            copy.SetField("Name", name.toUtf8().constData());
            if (layer->CreateFeature(&copy) != OGRERR_NONE) {
                GDALClose(kml);
                throw Failure{gdalMessage()};
            }
            if ((++n & 511) == 0 && m_progress && !m_progress(m_done, m_total)) {
                GDALClose(kml);
                throw Cancelled{};
            }
        }
        out->layer = layer;
    }
    // The memory copy goes; the KML file takes its place as the dataset to close and rename.
    GDALClose(m_shared);
    m_shared = kml;
    for (auto &out : m_outs)
        out->ds = kml;
}

void Exporter::closeAll()
{
    for (auto &out : m_outs)
        if (out->ownsDs && out->ds) {
            GDALClose(out->ds);
            out->ds = nullptr;
        }
    m_shared = nullptr;
}

// Closing a GeoPackage finishes its spatial indexes, which takes seconds for a big one (also when
// the export is being discarded). It runs on a thread of its own while the progress callback keeps
// the window live. Returns GDAL's message when finishing failed; `cancelled`, when given, tells
// whether the callback asked to stop meanwhile.
QString Exporter::closeWhileLive(bool *cancelled)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QString error;
    std::thread closer([&] {
        // GDAL keeps its error state per thread.
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
        closeAll();
        const bool failed = CPLGetLastErrorType() >= CE_Failure;
        const QString message = failed ? gdalMessage() : QString();
        CPLPopErrorHandler();
        std::lock_guard lock(mutex);
        error = message;
        done = true;
        finished.notify_all();
    });
    for (;;) {
        if (m_progress && !m_progress(m_done, m_total) && cancelled)
            *cancelled = true;
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
            break;
    }
    closer.join();
    return error;
}

void Exporter::discard()
{
    closeWhileLive(nullptr);
    for (const auto &out : m_outs)
        if (!out->temp.isEmpty()) {
            QFile::remove(out->temp);
            QFile::remove(out->temp + QStringLiteral("-journal"));
            QFile::remove(out->temp + QStringLiteral("-wal"));
            QFile::remove(out->temp + QStringLiteral("-shm"));
            // GDAL's own scratch file for a spatial index built alongside.
            const QFileInfo fi(out->temp);
            for (const QString &scratch :
                 fi.dir().entryList({fi.fileName() + QStringLiteral(".tmp_rtree_*")}, QDir::Files))
                QFile::remove(fi.dir().filePath(scratch));
        }
}

} // namespace

QString ZtGisLayerName(TZtGisLayer layer)
{
    switch (layer) {
    case glLakes:
        return QStringLiteral("lakes");
    case glLakeCentres:
        return QStringLiteral("lake_centres");
    case glShoreZones:
        return QStringLiteral("shore_zones");
    case glSurveys:
        return QStringLiteral("surveys");
    default:
        return QString();
    }
}

QString ZtGisExtension(TZtGisFormat format)
{
    switch (format) {
    case gfGeoPackage:
        return QStringLiteral("gpkg");
    case gfGeoJSON:
        return QStringLiteral("geojson");
    case gfKML:
        return QStringLiteral("kml");
    case gfCSV:
        return QStringLiteral("csv");
    }
    return QString();
}

bool ZtGisFormatIsMultiLayer(TZtGisFormat format)
{
    return format == gfGeoPackage || format == gfKML;
}

QStringList ZtGisOutputFiles(const TZtGisExportOptions &options)
{
    if (ZtGisFormatIsMultiLayer(options.format))
        return {options.fileName};
    QStringList files;
    for (TZtGisLayer l : {glLakes, glLakeCentres, glShoreZones, glSurveys})
        if (options.layers & l)
            files << layerFile(options.fileName, l);
    return files;
}

TZtGisExportResult ZtGisExport(const QSqlDatabase &db, const TZtGisExportOptions &options,
                               const TZtGisProgress &progress)
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    TZtGisExportResult result;
    if (!(options.layers & glAll)) {
        result.error = QStringLiteral("No layer chosen");
        return result;
    }
    // GDAL's notices would go to the terminal; a failure is reported through the result.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
    // The file is written under a temporary name and dropped on any failure, so it needs no
    // syncing; a larger page cache keeps a big GeoPackage transaction in memory.
    const CPLString synchronous(CPLGetThreadLocalConfigOption("OGR_SQLITE_SYNCHRONOUS", "")),
        cache(CPLGetThreadLocalConfigOption("OGR_SQLITE_CACHE", ""));
    CPLSetThreadLocalConfigOption("OGR_SQLITE_SYNCHRONOUS", "OFF");
    CPLSetThreadLocalConfigOption("OGR_SQLITE_CACHE", "256");
    Exporter exporter(db, options, progress);
    try {
        result.files = exporter.run();
        result.ok = true;
    } catch (const Cancelled &) {
        result.cancelled = true;
        exporter.discard();
    } catch (const Failure &f) {
        result.error = f.message;
        exporter.discard();
    }
    CPLSetThreadLocalConfigOption("OGR_SQLITE_SYNCHRONOUS",
                                  synchronous.empty() ? nullptr : synchronous.c_str());
    CPLSetThreadLocalConfigOption("OGR_SQLITE_CACHE", cache.empty() ? nullptr : cache.c_str());
    CPLPopErrorHandler();
    return result;
}
