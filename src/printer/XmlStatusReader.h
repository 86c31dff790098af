#pragma once
// The printer XML status reader: sends the kiosk printers' XML enquiries, keeps
// the "personality" document of the last reply and reads values out of it.

#include "printer/clsXMLProc.h"

#include <pugixml.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class clsCommuncation;

class XmlStatusReader final : public clsXMLProc {
public:
    enum XMLRequestType : int32_t {
        RequestStatus = 0,
        RequestParameter = 1,
        RequestTray = 2,
        RequestSensor = 3,
        RequestConfiguration = 4,
    };
    enum XMLResult : int32_t {
        ResultNotXML = 0,
        ResultDone = 1,
        ResultParameterNotFound = 3,
        ResultNoStatusCode = 4,
        ResultBootCode = 5,
        ResultApplication = 6,
        ResultNoModel = 7,
        ResultNotInXMLMode = 8,
        ResultFailed = 9,
    };
    // A document larger than this is refused as not parsing.
    static constexpr qsizetype MaxDocumentLength = 4 * 1024 * 1024;

    // The connection of the enquiries; not owned, may be unset.
    clsCommuncation* objCommObject = nullptr;

    // Sends one enquiry and loads its reply; without a connection the result is 9.
    int32_t GetXMLData(int32_t enuRequestType, uint8_t bytParm, int32_t enuXMLLevel, bool bolNoXMLModeCheck);
    // The text content of the whole document.
    QString XMLData() const;
    int32_t GetApplMode() const;
    int32_t GetFWVersion(QString& strVersion) const;
    void Invalidate();
    // The status code numbers in document order; codes that are no number are passed over.
    QList<int32_t> GetCurrentStatus(int32_t& lngCount, int32_t& enuResult) const;
    bool LoadXMLData(const QString& strData) override;
    // Leaves the value alone and answers 3 when the parameter or a numeric current value is missing.
    int32_t GetParmResult(int32_t lngRequestedParm, int32_t lngRequestedTray, double& dblVarPtrToReceiveParm) const;
    int32_t GetFormattedStringFromXML(QString& strFormattedDataOut) override;

    // Prints the configuration page from the printer's replies, or, without the
    // connection, from strENQC (configuration) and strENQQ (tray parameters).
    // With bolReturnTheData the page's raster data is answered instead of
    // sent. A width override of 0 asks the printer for its paper width. After
    // a message to the user nothing is printed and the result is empty.
    QByteArray DoXMLConfigPage(bool bolNoVersionInfo, bool bolReturnTheData, bool bolNoCommObject,
                               const QString& strENQC, const QString& strENQQ, uint8_t bytWidthOverride);

    // The enquiry bytes of a request kind; empty for a kind without one.
    static QByteArray EnquiryBytes(int32_t enuRequestType, uint8_t bytParm);
    // The personality document's root element; empty when the document has none.
    pugi::xml_node Root() const;

private:
    // Sends the bytes and reads until the printer stops; false when the transfer failed.
    bool Ask(const QByteArray& enquiry, QString& reply);
    // The paper width in parameter Id; none (the user told) when it cannot be read.
    std::optional<int32_t> PaperWidthParameter(uint8_t Id);

    pugi::xml_document m_document;
};
