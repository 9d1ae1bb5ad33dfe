# A BlueZ 5 daemon with one adapter and the serial-over-BLE modules the robots carry, for
# python3-dbusmock. Run it as `python3 -m dbusmock --system --template THIS_FILE` on a private
# system bus; the tests add modules and play the module's side through the org.bluez.Mock
# methods below.
#
# A module is a Device1 with its name, address and signal strength. Once connected it exports
# the serial service ffe0 with characteristic ffe1 (read, write, write without response,
# notify) and, for the two-characteristic modules, ffe2 for writing; each notifying
# characteristic carries the 2902 descriptor, without which QtBluetooth ignores its value
# changes. Like the real modules it takes at most 20 bytes a write, and it records every write
# it is given, taken or refused.

import dbus

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates import bluez5

BUS_NAME = 'org.bluez'
MAIN_OBJ = '/'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MOCK_IFACE = 'org.bluez.Mock'
ADAPTER_IFACE = 'org.bluez.Adapter1'
DEVICE_IFACE = 'org.bluez.Device1'
SERVICE_IFACE = 'org.bluez.GattService1'
CHAR_IFACE = 'org.bluez.GattCharacteristic1'
DESC_IFACE = 'org.bluez.GattDescriptor1'

ADAPTER = 'hci0'
ADAPTER_PATH = '/org/bluez/' + ADAPTER
MAX_WRITE = 20


def uuid16(short):
    return f'0000{short}-0000-1000-8000-00805f9b34fb'


def byte_array(data):
    return dbus.Array([dbus.Byte(b) for b in data], signature='y', variant_level=1)


def changed(obj, iface, props):
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [iface, props, []])


def root():
    return mockobject.objects['/']


def note(text):
    '''The journal of what the central asked for, in order.'''
    root().journal.append(text)


def module_at(address):
    path = ADAPTER_PATH + '/dev_' + address.replace(':', '_').upper()
    if path not in mockobject.objects:
        raise dbus.exceptions.DBusException(f'no module {address}', name=MOCK_IFACE + '.NoSuchDevice')
    return mockobject.objects[path]


def adapter():
    return mockobject.objects[ADAPTER_PATH]


# The module's side of the serial link.

@dbus.service.method(CHAR_IFACE, in_signature='a{sv}', out_signature='ay', async_callbacks=('reply', 'error'))
def read_value(obj, _options, reply, error):
    '''ReadValue of a characteristic or descriptor; held back while the module holds reads.'''
    _ = error
    device = obj.module
    value = obj.props[obj.value_iface]['Value']
    if device.hold_reads:
        device.held_reads.append(lambda: reply(value))
    else:
        reply(value)


def char_write(char, value, _options):
    device = char.module
    data = bytes(value)
    taken = len(data) <= MAX_WRITE and device.connected
    root().write_count += 1
    device.writes.append((root().write_count, str(char.props[CHAR_IFACE]['UUID'])[4:8], data, taken))
    if not device.connected:
        raise dbus.exceptions.DBusException('Not connected', name='org.bluez.Error.NotConnected')
    if not taken:
        raise dbus.exceptions.DBusException('Invalid value length', name='org.bluez.Error.InvalidValueLength')
    device.received += data
    # A module passes each whole text on to the robot; the robot may answer it.
    if device.answer and device.received.endswith(b'}'):
        device.received = b''
        send_notification(device, device.answer)


def char_start_notify(char):
    set_notifying(char, True)


def char_stop_notify(char):
    set_notifying(char, False)


def set_notifying(char, on):
    note(('StartNotify ' if on else 'StopNotify ') + char.module.props[DEVICE_IFACE]['Address'] + ' ' +
         str(char.props[CHAR_IFACE]['UUID'])[4:8])
    if bool(char.props[CHAR_IFACE]['Notifying']) == on:
        return
    char.props[CHAR_IFACE]['Notifying'] = dbus.Boolean(on, variant_level=1)
    changed(char, CHAR_IFACE, {'Notifying': dbus.Boolean(on, variant_level=1)})


def desc_write(_desc, _value, _options):
    # BlueZ takes notifications through StartNotify, never through the descriptor.
    raise dbus.exceptions.DBusException('Not permitted', name='org.bluez.Error.NotPermitted')


def notify_char(device):
    return mockobject.objects.get(device.path + '/service000c/char000d')


def send_notification(device, data):
    char = notify_char(device)
    if char is None or not bool(char.props[CHAR_IFACE]['Notifying']):
        raise dbus.exceptions.DBusException('Not notifying', name=MOCK_IFACE + '.NotNotifying')
    # Notifications carry at most 20 bytes, like the module's.
    for i in range(0, max(len(data), 1), MAX_WRITE):
        piece = data[i:i + MAX_WRITE]
        char.props[CHAR_IFACE]['Value'] = byte_array(piece)
        changed(char, CHAR_IFACE, {'Value': byte_array(piece)})


def serve_reads(obj, iface, device):
    obj.module = device
    obj.value_iface = iface
    obj.methods.setdefault(iface, {})['ReadValue'] = ('a{sv}', 'ay', '', read_value)


def add_gatt(device):
    '''Exports the serial service the way BlueZ does once it has resolved it.'''
    service = device.path + '/service000c'
    root().AddObject(service, SERVICE_IFACE, {
        'UUID': dbus.String(uuid16('ffe0'), variant_level=1),
        'Device': dbus.ObjectPath(device.path, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1),
        'Includes': dbus.Array([], signature='o', variant_level=1),
    }, [])
    paths = [service]
    chars = [('char000d', 'ffe1', ['read', 'write', 'write-without-response', 'notify'])]
    if device.kind == 'QX27':
        chars.append(('char0010', 'ffe2', ['read', 'write', 'write-without-response', 'notify']))
    for name, short, flags in chars:
        path = service + '/' + name
        root().AddObject(path, CHAR_IFACE, {
            'UUID': dbus.String(uuid16(short), variant_level=1),
            'Service': dbus.ObjectPath(service, variant_level=1),
            'Value': byte_array(b''),
            'Notifying': dbus.Boolean(False, variant_level=1),
            'Flags': dbus.Array(flags, signature='s', variant_level=1),
        }, [
            ('WriteValue', 'aya{sv}', '', char_write),
            ('StartNotify', '', '', char_start_notify),
            ('StopNotify', '', '', char_stop_notify),
        ])
        serve_reads(mockobject.objects[path], CHAR_IFACE, device)
        paths.append(path)
        desc = path + '/desc000f'
        root().AddObject(desc, DESC_IFACE, {
            'UUID': dbus.String(uuid16('2902'), variant_level=1),
            'Characteristic': dbus.ObjectPath(path, variant_level=1),
            'Value': byte_array(b'\x00\x00'),
            'Flags': dbus.Array(['read', 'write'], signature='s', variant_level=1),
        }, [
            ('WriteValue', 'aya{sv}', '', desc_write),
        ])
        serve_reads(mockobject.objects[desc], DESC_IFACE, device)
        paths.append(desc)
    for path in paths:
        root().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                          [dbus.ObjectPath(path), mockobject.objects[path].props])


def remove_gatt(device):
    gone = sorted((p for p in mockobject.objects if p.startswith(device.path + '/')), reverse=True)
    for path in gone:
        ifaces = list(mockobject.objects[path].props.keys())
        root().RemoveObject(path)
        root().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas', [dbus.ObjectPath(path), ifaces])


def device_connect(device):
    note('Connect ' + device.props[DEVICE_IFACE]['Address'])
    if device.connect_fails or not bool(adapter().props[ADAPTER_IFACE]['Powered']):
        raise dbus.exceptions.DBusException('le-connection-abort-by-local', name='org.bluez.Error.Failed')
    if device.connected:
        raise dbus.exceptions.DBusException('Already Connected', name='org.bluez.Error.AlreadyConnected')
    device.connected = True
    device.props[DEVICE_IFACE]['Connected'] = dbus.Boolean(True, variant_level=1)
    changed(device, DEVICE_IFACE, {'Connected': dbus.Boolean(True, variant_level=1)})
    add_gatt(device)
    device.props[DEVICE_IFACE]['ServicesResolved'] = dbus.Boolean(True, variant_level=1)
    changed(device, DEVICE_IFACE, {'ServicesResolved': dbus.Boolean(True, variant_level=1)})


def drop_link(device):
    if not getattr(device, 'connected', False):
        return False
    device.connected = False
    device.received = b''
    device.props[DEVICE_IFACE]['Connected'] = dbus.Boolean(False, variant_level=1)
    device.props[DEVICE_IFACE]['ServicesResolved'] = dbus.Boolean(False, variant_level=1)
    changed(device, DEVICE_IFACE, {
        'ServicesResolved': dbus.Boolean(False, variant_level=1),
        'Connected': dbus.Boolean(False, variant_level=1),
    })
    remove_gatt(device)
    return True


def device_disconnect(device):
    note('Disconnect ' + device.props[DEVICE_IFACE]['Address'])
    if not drop_link(device):
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')


def start_discovery(adapter_obj):
    note('StartDiscovery')
    if not bool(adapter_obj.props[ADAPTER_IFACE]['Powered']):
        raise dbus.exceptions.DBusException('Resource Not Ready', name='org.bluez.Error.NotReady')
    bluez5.StartDiscovery(adapter_obj)


def stop_discovery(adapter_obj):
    note('StopDiscovery')
    bluez5.StopDiscovery(adapter_obj)


# The tests' side.

@dbus.service.method(MOCK_IFACE, in_signature='ssns', out_signature='s')
def AddModule(_self, name, address, rssi, kind):
    '''Adds a module in range. kind: "HC" (ffe1 for both ways) or "QX27" (ffe2 written,
    ffe1 notified). An RSSI of 0 adds it as BlueZ lists a remembered device not heard now:
    without a signal strength.'''
    path = ADAPTER_PATH + '/dev_' + address.replace(':', '_').upper()
    properties = {
        'Address': dbus.String(address, variant_level=1),
        'AddressType': dbus.String('public', variant_level=1),
        'Name': dbus.String(name, variant_level=1),
        'Alias': dbus.String(name, variant_level=1),
        'Class': dbus.UInt32(0, variant_level=1),
        'Appearance': dbus.UInt16(0, variant_level=1),
        'UUIDs': dbus.Array([uuid16('ffe0')], signature='s', variant_level=1),
        'Paired': dbus.Boolean(False, variant_level=1),
        'Connected': dbus.Boolean(False, variant_level=1),
        'Trusted': dbus.Boolean(False, variant_level=1),
        'Blocked': dbus.Boolean(False, variant_level=1),
        'Adapter': dbus.ObjectPath(ADAPTER_PATH, variant_level=1),
        'LegacyPairing': dbus.Boolean(False, variant_level=1),
        'ServicesResolved': dbus.Boolean(False, variant_level=1),
    }
    if rssi != 0:
        properties['RSSI'] = dbus.Int16(rssi, variant_level=1)
    root().AddObject(path, DEVICE_IFACE, properties, [
        ('Connect', '', '', device_connect),
        ('Disconnect', '', '', device_disconnect),
    ])
    device = mockobject.objects[path]
    device.kind = kind
    device.connected = False
    device.connect_fails = False
    device.hold_reads = False
    device.held_reads = []
    device.answer = b''
    device.received = b''
    device.writes = []
    root().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                      [dbus.ObjectPath(path), {DEVICE_IFACE: properties}])
    return path


@dbus.service.method(MOCK_IFACE, in_signature='sn', out_signature='b')
def SetRssi(_self, address, rssi):
    '''The module advertises at this strength; BlueZ hears it only while it discovers.'''
    device = module_at(address)
    if not bool(adapter().props[ADAPTER_IFACE]['Discovering']):
        return False
    device.props[DEVICE_IFACE]['RSSI'] = dbus.Int16(rssi, variant_level=1)
    changed(device, DEVICE_IFACE, {'RSSI': dbus.Int16(rssi, variant_level=1)})
    return True


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def SetConnectFails(_self, address, fails):
    module_at(address).connect_fails = bool(fails)


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def SetHoldReads(_self, address, hold):
    '''Reads of the module's characteristics and descriptors wait for ReleaseReads, as a real
    module takes a while to answer over the air.'''
    module_at(address).hold_reads = bool(hold)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='u')
def ReleaseReads(_self, address):
    device = module_at(address)
    held, device.held_reads = device.held_reads, []
    for answer in held:
        answer()
    return dbus.UInt32(len(held))


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def SetAnswer(_self, address, answer):
    '''What the robot sends back after each whole text ("}" last) it is given.'''
    module_at(address).answer = answer.encode('utf-8')


@dbus.service.method(MOCK_IFACE, in_signature='say', out_signature='')
def Notify(_self, address, data):
    '''Sends bytes from the robot, in notifications of at most 20 bytes.'''
    send_notification(module_at(address), bytes(data))


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def DropLink(_self, address):
    '''The module goes out of range or loses power.'''
    drop_link(module_at(address))


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='uuu')
def Activity(_self):
    '''Calls received so far (this one not counted), journal entries, writes to every module.'''
    return dbus.UInt32(root().calls), dbus.UInt32(len(root().journal)), dbus.UInt32(root().write_count)


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='as')
def Journal(_self, start):
    return dbus.Array(root().journal[start:], signature='s')


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='a(ssayb)')
def Writes(_self, start):
    '''The writes from the `start`th on, in order: module address, characteristic, bytes,
    whether the module took them.'''
    every = sorted((seq, o.props[DEVICE_IFACE]['Address'], u, d, t)
                   for o in mockobject.objects.values() if DEVICE_IFACE in o.props
                   for seq, u, d, t in getattr(o, 'writes', []))
    return dbus.Array([dbus.Struct((a, u, dbus.ByteArray(d), dbus.Boolean(t))) for _, a, u, d, t in every[start:]],
                      signature='(ssayb)')


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='b')
def IsNotifying(_self, address):
    char = notify_char(module_at(address))
    return char is not None and bool(char.props[CHAR_IFACE]['Notifying'])


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def SetPowered(_self, powered):
    '''Turns the adapter off (dropping every link and the scan, as BlueZ does) or on.'''
    a = adapter()
    if bool(a.props[ADAPTER_IFACE]['Powered']) == bool(powered):
        return
    if not powered:
        for obj in [o for o in mockobject.objects.values() if DEVICE_IFACE in o.props]:
            drop_link(obj)
    props = {'Powered': dbus.Boolean(powered, variant_level=1)}
    if not powered:
        props['Discovering'] = dbus.Boolean(False, variant_level=1)
        props['Discoverable'] = dbus.Boolean(False, variant_level=1)
    for k, v in props.items():
        a.props[ADAPTER_IFACE][k] = v
    changed(a, ADAPTER_IFACE, props)


def load(mock, parameters):
    # The root object is registered only after load(); bluez5's helpers look it up.
    mockobject.objects['/'] = mock
    bluez5.load(mock, parameters)
    bluez5.AddAdapter(mock, ADAPTER, 'brivel-test')
    adapter().AddMethods(ADAPTER_IFACE, [
        ('StartDiscovery', '', '', start_discovery),
        ('StopDiscovery', '', '', stop_discovery),
    ])
    mock.journal = []
    mock.calls = 0
    mock.write_count = 0

    # Every call the central makes counts; the tests wait until a round of calls brings no new one.
    def count_calls(_connection, message):
        if message.get_type() == dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL and message.get_member() != 'Activity':
            mock.calls += 1
        return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED

    mock.bus_name.get_bus().add_message_filter(count_calls)
