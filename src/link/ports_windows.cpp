#include "link/port_order.h"
#include "link/ports.h"

#include <windows.h>

#include <setupapi.h>

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace programmer::link {
namespace {

// The COM port device interface (GUID_DEVINTERFACE_COMPORT) and the Ports device class
// (GUID_DEVCLASS_PORTS), spelled out: the headers only declare them unless <initguid.h>
// makes every GUID they name a definition here.
constexpr GUID kComPortInterface = {
    0x86e0d1e0, 0x8089, 0x11d0, {0x9c, 0xe4, 0x08, 0x00, 0x3e, 0x30, 0x1f, 0x73}};
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// A string value of an open registry key; empty when there is none.
QString registryString(HKEY key, const wchar_t* value) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(text.data());
}

// A text property of a device; of a list (the hardware ids), the first and most specific.
QString deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                           reinterpret_cast<BYTE*>(text.data()), size, nullptr))
        return {};
    return QString::fromWCharArray(text.data());
}

QString instanceId(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    DWORD size = 0;
    SetupDiGetDeviceInstanceIdW(devices, &device, nullptr, 0, &size);
    std::vector<wchar_t> text(size + 1, L'\0');
    if (size == 0 || !SetupDiGetDeviceInstanceIdW(devices, &device, text.data(), size, nullptr))
        return {};
    return QString::fromWCharArray(text.data());
}

// "VID_0403" in "USB\VID_0403&PID_6001" (FTDI's own bus writes "VID_0403+PID_6001").
std::optional<quint16> usbId(const QString& ids, const QString& key) {
    const QRegularExpression pattern(key + QStringLiteral("_([0-9A-Fa-f]{4})"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(ids);
    if (!match.hasMatch())
        return std::nullopt;
    return quint16(match.captured(1).toUInt(nullptr, 16));
}

// The adapter's serial number, where the instance id carries one: the last part of
// "USB\VID_0403&PID_6001\A50285BI", the third of "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000"
// (less the channel letter that FTDI's driver appends). A generated id ("5&2a3b&0&1", of an
// adapter without a serial number) is none.
QString serialNumber(const QString& instance) {
    const QStringList parts = instance.split(QLatin1Char('\\'));
    if (parts.size() < 3)
        return {};
    if (parts[0].compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
        return parts[2].contains(QLatin1Char('&')) ? QString() : parts[2];
    if (parts[0].compare(QLatin1String("FTDIBUS"), Qt::CaseInsensitive) == 0) {
        const QString serial = parts[1].section(QLatin1Char('+'), 2);
        return serial.size() > 1 ? serial.chopped(1) : QString();
    }
    return {};
}

// The COM ports of one device set: the devices of the COM port interface, or of the Ports
// class (which holds the printer ports too).
void addDevicePorts(const GUID& guid, DWORD flags, QList<PortInfo>& ports) {
    const HDEVINFO devices = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | flags);
    if (devices == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const HKEY key =
            SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        const QString name = registryString(key, L"PortName");
        RegCloseKey(key);
        if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            continue;
        PortInfo port;
        port.name = name;
        port.path = portPath(name);
        port.description = deviceProperty(devices, device, SPDRP_DEVICEDESC);
        if (port.description.isEmpty())
            port.description = deviceProperty(devices, device, SPDRP_FRIENDLYNAME);
        port.manufacturer = deviceProperty(devices, device, SPDRP_MFG);
        const QString instance = instanceId(devices, device);
        const QString hardware = deviceProperty(devices, device, SPDRP_HARDWAREID);
        port.serialNumber = serialNumber(instance);
        port.vendorId = usbId(hardware + instance, QStringLiteral("VID"));
        port.productId = usbId(hardware + instance, QStringLiteral("PID"));
        ports << port;
    }
    SetupDiDestroyDeviceInfoList(devices);
}

// The ports the serial drivers have registered, by name alone: "COM1" for "\Device\Serial0".
QStringList registeredPortNames() {
    QStringList names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t value[256];
        wchar_t data[256] = {};
        DWORD valueSize = DWORD(std::size(value));
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, value, &valueSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS && type == REG_SZ)
            names << QString::fromWCharArray(data).trimmed();
    }
    RegCloseKey(key);
    return names;
}

} // namespace

QList<PortInfo> systemPorts() {
    QList<PortInfo> found;
    addDevicePorts(kComPortInterface, DIGCF_DEVICEINTERFACE, found);
    addDevicePorts(kPortsClass, 0, found);
    for (const QString& name : registeredPortNames())
        found << PortInfo{name, portPath(name), {}, {}, {}, std::nullopt, std::nullopt};
    // A port of both device sets, or also registered, is listed once, with what the first
    // told of it.
    QList<PortInfo> ports;
    for (const PortInfo& port : found) {
        const bool listed = std::any_of(ports.begin(), ports.end(), [&](const PortInfo& other) {
            return other.name.compare(port.name, Qt::CaseInsensitive) == 0;
        });
        if (!listed && !port.name.isEmpty())
            ports << port;
    }
    std::sort(ports.begin(), ports.end(), portNameLess);
    return ports;
}

// Windows grants a port to whoever opens it first; there is no right to check beforehand.
QString portAccessProblem(const QString&) {
    return {};
}

// Messages show the port's own name; the open makes the device path of it.
QString portPath(const QString& name) {
    return name;
}

// Windows ports are named by the system ("COM5"), never by a file of the working folder.
QString portArgument(const QString& name) {
    return name;
}

} // namespace programmer::link
