"""Drops files onto the window under a point of the screen as a Linux file manager does, through the
X drag-and-drop protocol (XDND): enter, position, drop, with the files offered as text/uri-list. Wine
turns such a drop into WM_DROPFILES for the window under the point that accepts files.

    xdnd_drop.py X Y FILE...    X, Y in screen coordinates; prints "accepted" or "refused" and exits
                                0 or 1 (1 also when the target never answered)
"""
import sys
import time
import urllib.parse

from Xlib import X, display, protocol

XDND_VERSION = 5
ANSWER_SECONDS = 10


def atom(d, name):
    return d.intern_atom(name)


def aware_window_at(d, x, y):
    """The deepest window under (x, y) that says it takes XDND drops."""
    root = d.screen().root
    aware = atom(d, 'XdndAware')
    window, found = root, None
    while window:
        if window.get_full_property(aware, X.AnyPropertyType) is not None:
            found = window
        window = window.translate_coords(root, x, y).child
    return found


def send(d, target, message_type, data):
    event = protocol.event.ClientMessage(window=target, client_type=message_type, data=(32, data))
    target.send_event(event, event_mask=0)
    d.flush()


def uri_list(paths):
    return ''.join('file://' + urllib.parse.quote(p) + '\r\n' for p in paths).encode()


def answer_selection_request(d, event, payload):
    """Hands the file list to a target that asks for it."""
    requestor = event.requestor
    prop = event.property if event.property != X.NONE else event.target
    requestor.change_property(prop, event.target, 8, payload)
    notify = protocol.event.SelectionNotify(time=event.time, requestor=requestor, selection=event.selection,
                                            target=event.target, property=prop)
    requestor.send_event(notify)
    d.flush()


def main():
    x, y, paths = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    d = display.Display()
    source = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    selection, uri_type = atom(d, 'XdndSelection'), atom(d, 'text/uri-list')
    source.set_selection_owner(selection, X.CurrentTime)
    target = aware_window_at(d, x, y)
    if target is None:
        print('refused: no window there takes drops')
        return 1
    payload = uri_list(paths)
    send(d, target, atom(d, 'XdndEnter'), [source.id, XDND_VERSION << 24, uri_type, 0, 0])
    send(d, target, atom(d, 'XdndPosition'), [source.id, 0, (x << 16) | y, X.CurrentTime, atom(d, 'XdndActionCopy')])
    status, finished = atom(d, 'XdndStatus'), atom(d, 'XdndFinished')
    accepted, dropped = None, False
    deadline = time.time() + ANSWER_SECONDS
    while time.time() < deadline:
        if not d.pending_events():
            time.sleep(0.02)
            continue
        event = d.next_event()
        if event.type == X.SelectionRequest:
            answer_selection_request(d, event, payload)
        elif event.type == X.ClientMessage and event.client_type == status and accepted is None:
            accepted = bool(event.data[1][1] & 1)
            if not accepted:
                send(d, target, atom(d, 'XdndLeave'), [source.id, 0, 0, 0, 0])
                break
            send(d, target, atom(d, 'XdndDrop'), [source.id, 0, X.CurrentTime, 0, 0])
            dropped = True
        elif event.type == X.ClientMessage and event.client_type == finished:
            break
    print('accepted' if accepted and dropped else 'refused')
    return 0 if accepted and dropped else 1


if __name__ == '__main__':
    sys.exit(main())
