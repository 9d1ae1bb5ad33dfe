#pragma once
// Every preference the app keeps, by store and key, with its type and its rule when absent.
// Each write is saved at once (PreferenceStore::write syncs). Stores are opened by name when
// first needed and kept; keys are only ever added or overwritten, never deleted.
//
//   store               key               type            when absent
//   "brivel"            tarvikTip         boolean         stored as true when the Tarvik function menu is built
//   "brivel"            tarvikDIYTip      boolean         stored as true when the Tarvik DIY screen is built
//   "brivel"            QuilletThreshold  unsigned        read as 500, not stored (ShareObjMannage)
//   "BrivelTool"        lang              language code   the device's language if listed, else "en", stored at start
//   "BrivelToolTarvik"  btnData           button records  the DIY screen builds its default pages (Tarvik, Pimlo, Gosmer, Quillet)
//   "BrivelToolWendal"  btnData           button records  as above, for the Wendal only
//   "BrivelToolPimlo"   threshold         number as text  "150", stored when the Pimlo remote is built
//   "BrivelToolRobots"  last/<model>/..., nickname/<hex>  the robots of a classroom (link/ble/RobotMemory)
//   "BrivelTool"        codingZoom<model> percent         100: the coding screen's canvas zoom of a model

#include <QString>

class PreferenceStore;

class Preferences {
public:
    // Store names.
    static inline const QString BRIVEL = QStringLiteral("brivel");
    static inline const QString BRIVEL_TOOL = QStringLiteral("BrivelTool");
    static inline const QString BRIVEL_TOOL_TARVIK = QStringLiteral("BrivelToolTarvik");
    static inline const QString BRIVEL_TOOL_WENDAL = QStringLiteral("BrivelToolWendal");
    static inline const QString BRIVEL_TOOL_PIMLO = QStringLiteral("BrivelToolPimlo");

    // Keys.
    static inline const QString TARVIK_TIP = QStringLiteral("tarvikTip");
    static inline const QString TARVIK_DIY_TIP = QStringLiteral("tarvikDIYTip");
    static inline const QString QUILLET_THRESHOLD = QStringLiteral("QuilletThreshold");
    static inline const QString LANG = QStringLiteral("lang");
    static inline const QString BTN_DATA = QStringLiteral("btnData");
    static inline const QString THRESHOLD = QStringLiteral("threshold");

    // Defaults.
    static constexpr unsigned kQuilletThresholdDefault = 500;
    static inline const QString kPimloThresholdDefault = QStringLiteral("150");

    // "brivel" tarvikTip: whether the Tarvik function menu shows its tip. Absent, true is
    // stored first (the function menu's first build).
    static bool tarvikTip();
    static void setTarvikTip(bool show);

    // "brivel" tarvikDIYTip: whether the Tarvik DIY screen shows its tip; absent, true is stored.
    static bool tarvikDIYTip();
    static void setTarvikDIYTip(bool show);

    // "brivel" QuilletThreshold: 500 when absent, and nothing is stored then.
    static unsigned quilletThreshold();
    static void setQuilletThreshold(unsigned value);

    // "BrivelTool" lang: the stored language code, empty when absent.
    static QString storedLang();
    static void setStoredLang(const QString& code);

    // "BrivelToolPimlo" threshold: absent, "150" is stored first (the Pimlo remote's first build).
    static QString pimloThreshold();
    static void setPimloThreshold(const QString& value);

    // The store of a model's DIY pages: "BrivelToolWendal" for the Wendal, "BrivelToolTarvik"
    // for every other model, which share their pages. The pages live under BTN_DATA.
    static QString diyStoreName(const QString& model);

    // "BrivelTool" codingZoom<model>: the zoom of the coding screen's canvas for a model, in
    // percent; 100 when absent or not a number.
    static int codingZoom(const QString& model);
    static void setCodingZoom(const QString& model, int percent);
    static PreferenceStore& diyStore(const QString& model);

private:
    static bool flagStoringTrue(const QString& key);
};
