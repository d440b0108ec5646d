#!/usr/bin/env python3
"""Checks which folders' headers each source includes, prints the rules of the common libraries
and the include graphs between the top-level folders, between host/'s sub-folders and between
common/'s libraries, and fails on an include the rules below do not allow or on a cycle in any of
the graphs.

    tools/layering.py [--root DIR] [--allowlist FILE] [--prune] [--built APPROOT] [--start-maps FILE]
    tools/layering.py [--root DIR] --layers FOLDER

--layers ranks the families of one folder's files (a header with its sources) by their includes
among themselves and prints the layers, the include arrows and those of them that run up
(families that include each other in a ring). The folders of FOLDER_LAYERS_AT_MOST are ranked
on every check and fail above their number of layers or with an arrow running up.

With --built, the server links' libraries in APPROOT/CommonLib are checked as built too: their
NEEDED lists (readelf -d) may name no widget library; and every library the start loads before the
log-in window (the host's own, the dialogs and the auto-run libraries the application root's
settings name) may bring in none of the libraries opened on first use (ldd). --start-maps checks
a traced start as well: the libraries it had mapped when its log-in window showed, a path a line
(terminalbench --startup 1 --maps FILE writes one).

An include listed in the allow-list (tools/layering-allowlist.txt, one "file -> include" a line)
is known and tolerated: it is neither a violation nor an edge of the cycle check. An entry that no
longer occurs is reported; --prune removes such entries from the file.
"""

import argparse
import fnmatch
import os
import re
import shutil
import subprocess
import sys
from collections import defaultdict

SOURCE_EXTENSIONS = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")
# Folders of a unit holding its tests and tools rather than its code.
TEST_FOLDERS = ("tests", "bench", "fuzz")
# Top-level folders whose sub-folders are units of their own (one library or module each).
SPLIT_FOLDERS = ("order", "modules", "outside", "common")

# A deliverable's shared static library (units that several deliverables "also carry") that
# other modules and services may include, as folder paths ending in "/", e.g.
# "modules/tradepad/shared/".
SHARED_LIBRARIES = [
    # What both log-in modules carry (connect driver, reconnect count-down, log-in rules, saved
    # log-in fields), owned by PriceGate and linked by TradeGate.
    "modules/pricegate/shared/",
    # BookKeep's order set-up items, which TicketSetup links as well.
    "order/bookkeep/shared/",
    # The order form's units that the alert-order form (TriggerPad) shares, owned by TradePad.
    "modules/tradepad/shared/",
    "modules/bulkticket/shared/",  # BulkTicket's report grid engine, adapters and batch grids, linked by FillWatch
    # The ladder windows' shared units (position figures), linked by LadderPro and its kin.
    "modules/ladderpro/shared/",
    # The formula engine, owned by Calculator and linked by TickerWall's grid form.
    "modules/calculator/shared/",
    # The quote board's volatility estimator, owned by TickerWall and linked by StrikePrefs and SwingMeter.
    "modules/tickerwall/shared/",
]

# The common libraries (common/<folder>/, one static library common_<folder> each) and the
# header-only folders beside them, lowest first: what each may include besides itself. Only the
# widget libraries, forms and web, include the platform's UI part; the others include no Qt
# Widgets or Qt GUI header either ("no_widgets").
COMMON_LIBRARIES = [
    ("tables", [], "generated tables, headers only"),
    ("records", ["platform/core/"], "record layouts and code-page texts, headers only"),
    # The bindings' tests read the host's service records of contracts/.
    ("bindings", ["common/contracts/", "common/records/", "platform/core/"],
     "run-time bindings of the libraries' entry points"),
    ("contracts", ["common/bindings/", "common/records/", "platform/core/"],
     "message numbers and records between libraries, headers only"),
    ("base", ["common/records/", "common/tables/", "platform/core/"], "plain helpers, code pages, logs"),
    ("codecs", ["platform/core/"], "md5, blowfish, LHA, container stream, text scrambler"),
    ("net", ["common/base/", "platform/core/", "platform/net/", "platform/crypto/"],
     "server connection, margin query"),
    ("quotes", ["common/base/", "common/bindings/", "common/records/", "common/contracts/", "platform/core/"],
     "quote data"),
    ("orders", ["common/base/", "common/bindings/", "common/records/", "common/contracts/", "platform/core/"],
     "order data and rules"),
    ("options", ["common/base/", "common/bindings/", "common/quotes/", "common/orders/", "common/records/",
                 "common/contracts/", "platform/core/"], "options"),
    ("forms", ["common/base/", "common/bindings/", "common/quotes/", "common/orders/", "common/records/",
               "common/contracts/", "platform/core/", "platform/ui/"],
     "module frame, window links, dialogs: the widget part"),
    ("web", ["common/base/", "common/forms/", "platform/core/", "platform/ui/", "platform/web/"],
     "windows that show web pages"),
]
WIDGET_LIBRARIES = ("forms", "web")
# Qt's widget and GUI headers, which only the widget libraries of common/ include.
WIDGET_HEADERS = re.compile(r'^\s*#\s*include\s*<(QtWidgets|QtGui)/')


def common_rules():
    rules = []
    for folder, allow, _ in COMMON_LIBRARIES:
        rule = {"allow": ["@self"] + allow}
        if folder not in WIDGET_LIBRARIES:
            rule["no_widgets"] = True
        rules.append(("common/" + folder, rule))
    return rules


# What each unit may include, as folder prefixes; "@self" is the unit's own folder and
# "@shared" the shared libraries above. The first pattern that matches the unit applies.
# "deny" names folders refused even when an allowed prefix covers them.
RULES = [
    ("platform", {"allow": ["platform/"]}),
    *common_rules(),
    # The component package builds on the common library; its controls build on both.
    ("components/controls", {"allow": ["components/", "common/", "platform/"]}),
    ("components", {"allow": ["components/", "common/", "platform/"], "deny": ["components/controls/"]}),
    # The common fuzz targets and their driver.
    ("common", {"allow": ["common/", "platform/"]}),
    ("mdichild", {"allow": ["mdichild/", "common/", "components/", "platform/"]}),
    # Service libraries: PriceLink and the order side's libraries. The links' kernels and the test
    # kit (which every test program links) never use the widget part of common/.
    # The two server links (PriceLink, BrokerLink) build on no widget library of ours: neither the
    # component package nor the widget part of common/ (their threads are platform/core's).
    # Their windows are a window library of each link, built from its windows/ folder and loaded
    # when a window is first asked for: the rest of the link (its core) includes neither the
    # platform's UI or web part, nor a Qt header but QtCore's, nor a header of windows/.
    ("quote", {"allow": ["@self", "common/", "components/", "platform/", "@shared"],
               "deny": ["common/forms/", "common/web/", "components/"], "windows": "windows"}),
    ("order/brokerlink", {"allow": ["@self", "common/", "components/", "platform/", "@shared"],
                          "deny": ["common/forms/", "common/web/", "components/"], "windows": "windows"}),
    ("order/*", {"allow": ["@self", "common/", "components/", "platform/", "@shared"]}),
    # The order side's benches and fuzz targets that are not yet inside a library's folder.
    ("order", {"allow": ["order/", "common/", "components/", "platform/"]}),
    ("modules/*", {"allow": ["@self", "common/", "mdichild/", "components/", "platform/", "@shared"]}),
    # Stand-ins for the maker's outside libraries, each a library of its own.
    ("outside/*", {"allow": ["@self", "common/", "platform/"]}),
    ("outside", {"allow": ["outside/", "common/", "platform/"]}),
    ("host", {"allow": ["host/", "common/", "mdichild/", "components/", "platform/"]}),
    ("uploader", {"allow": ["@self", "common/", "components/", "platform/", "@shared"]}),
    ("transfer", {"allow": ["@self", "common/", "components/", "platform/", "@shared"]}),
    ("testsupport", {"allow": ["testsupport/", "common/", "components/", "platform/"], "deny": ["common/forms/", "common/web/"]}),
]


# What a window-library unit's core may not include: the platform's UI and web parts.
CORE_DENIED = ("platform/ui/", "platform/web/")
# Any Qt header but QtCore's, which is all a link's core may use of Qt.
NON_CORE_QT_HEADERS = re.compile(r'^\s*#\s*include\s*<(Q(?!tCore/)[A-Za-z]*)')


def core_of_split_unit(rule, source, unit):
    """True when a unit splits its windows off and the source is of its core (not its windows,
    not its tests)."""
    folder = rule.get("windows")
    if not folder:
        return False
    rest = source[len(unit) + 1:].split("/")[:-1]
    return not rest or (rest[0] != folder and rest[0] not in TEST_FOLDERS)


# Libraries that the widget code of the tree builds: the component package and its controls, the
# window frame and the widget part of common/.
WIDGET_LINK_LIBRARIES = ("components", "controls", "mdichild", "common_forms", "common_web")
# The platform's and Qt's widget libraries.
WIDGET_PLATFORM_LIBRARIES = ("vplatform_ui", "vplatform_web", "vplatform_webengine", "Qt6::Widgets", "Qt6::Gui",
                             "Qt6::WebEngineWidgets", "Qt6::OpenGLWidgets", "vantoro_qt_pch", "QT_PCH")
# What a deliverable's libraries may not link: (CMakeLists.txt, the targets it makes, refused).
LINK_RULES = [
    # The server links: their kernels and their modules link no widget library, and not their
    # own window libraries either (those are loaded at run time).
    ("quote/CMakeLists.txt", ("pricelink_core", "PriceLink"),
     WIDGET_LINK_LIBRARIES + WIDGET_PLATFORM_LIBRARIES + ("pricelink_windows", "PriceLinkWindows")),
    ("order/brokerlink/CMakeLists.txt", ("brokerlink_core", "BrokerLink", "brokerlink_certtexts"),
     WIDGET_LINK_LIBRARIES + WIDGET_PLATFORM_LIBRARIES + ("brokerlink_windows", "BrokerLinkWindows")),
    # Their window libraries carry no copy of the link's core: the kernel's state stays one, in
    # the link, and the windows reach it through the table the link hands them.
    ("quote/CMakeLists.txt", ("pricelink_windows", "PriceLinkWindows"), ("pricelink_core", "PriceLink")),
    ("order/brokerlink/CMakeLists.txt", ("brokerlink_windows", "BrokerLinkWindows"),
     ("brokerlink_core", "BrokerLink")),
]
# The built server links (under the application root) and the libraries they may not need.
BUILT_RULES = [
    ("CommonLib/PriceLink.so", ("libQt6Widgets.so", "libQt6Gui.so", "libvplatform_ui.so", "libvplatform_web.so")),
    ("CommonLib/BrokerLink.so", ("libQt6Widgets.so", "libQt6Gui.so", "libvplatform_ui.so", "libvplatform_web.so")),
]

# What the start loads before the log-in window shows: the host, the libraries it binds first
# (the language library, the links and DeskApi), the dialog libraries of Dialogs/Dialogs.ini (they
# load as the log-in window first paints, still within the start a traced map sees) and the
# auto-run libraries of System/AutoRun.ini that run at start or once the frames are open
# (CL_EXETIME 0 or 1, the quote log-in among them), read from the application root; and the
# libraries none of them may bring in, directly or through another: each costs every start
# milliseconds, so their users open them on first use (Qt Multimedia brings Qt Network, the
# audio server's client and Kerberos with it).
START_BOUND = ("DeskHost", "CommonLib/TongueBox.so", "CommonLib/PriceLink.so", "CommonLib/BrokerLink.so",
               "CommonLib/DeskApi.so")
START_REFUSED = ("libQt6Network.so", "libQt6Multimedia.so", "libpulse.so", "libgssapi_krb5.so", "libkrb5.so",
                 "libzip.so", "libxlsxwriter.so", "libpugixml.so", "libcurl.so", "libcrypto.so", "libssl.so")


def read_ini(path):
    """Sections of a settings file as {section: {key: value}}, names in lower case; {} when unreadable."""
    sections, current = {}, None
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith(";"):
                    continue
                if line.startswith("[") and line.endswith("]"):
                    current = sections.setdefault(line[1:-1].strip().lower(), {})
                elif current is not None and "=" in line:
                    key, value = line.split("=", 1)
                    current[key.strip().lower()] = value.strip()
    except OSError:
        pass
    return sections


def library_file(relative):
    """A settings file's library name as the built file under the application root."""
    name = relative.replace("\\", "/")
    return name[:-4] + ".so" if name.lower().endswith(".dll") else name


def start_loads(app_root):
    """Every library the start loads before the log-in window, as paths under the application root."""
    loads = list(START_BOUND)
    dialogs = read_ini(os.path.join(app_root, "Dialogs", "Dialogs.ini"))
    for name, on in dialogs.get("dialogs", {}).items():
        file_name = dialogs.get(name, {}).get("filename", "None")
        if on != "0" and file_name.lower() != "none":
            loads.append("Dialogs/" + library_file(file_name))
    autorun = read_ini(os.path.join(app_root, "System", "AutoRun.ini"))
    for name, relative in autorun.get("library", {}).items():
        phase = autorun.get(name, {}).get("cl_exetime", "0")
        if phase in ("0", "1"):
            loads.append(library_file(relative))
    return list(dict.fromkeys(loads))


def start_violations(app_root, maps=None):
    """The refused libraries the start's programs and libraries load (ldd), and those a traced start
    had mapped at its log-in window (maps: a file of library paths, a line each), as messages; notes
    for what could not be checked."""
    found, notes = [], []
    ldd = shutil.which("ldd")
    for relative in start_loads(app_root):
        path = os.path.join(app_root, relative)
        if not ldd or not os.path.exists(path):
            notes.append(f"{relative}: not checked as built ({'no ldd' if not ldd else 'not built'})")
            continue
        out = subprocess.run([ldd, path], capture_output=True, text=True, check=False).stdout
        for lib in re.findall(r"^\s*(\S+)\s+=>", out, re.M):
            if any(lib.startswith(r) for r in START_REFUSED):
                found.append(f"{relative}: loads {lib} at start: open it on first use instead")
    if maps:
        try:
            with open(maps, encoding="utf-8") as f:
                mapped = [line.strip() for line in f if line.strip()]
        except OSError as e:
            notes.append(f"{maps}: not read ({e.strerror})")
            mapped = []
        for path in mapped:
            lib = os.path.basename(path)
            if any(lib.startswith(r) for r in START_REFUSED):
                found.append(f"the start had {path} loaded at its log-in window: open it on first use instead")
    return found, notes


def built_violations(app_root):
    """The refused libraries the built server links need, as messages; notes for what could
    not be checked."""
    found, notes = [], []
    readelf = shutil.which("readelf")
    for relative, refused in BUILT_RULES:
        path = os.path.join(app_root, relative)
        if not readelf or not os.path.exists(path):
            notes.append(f"{relative}: not checked as built ({'no readelf' if not readelf else 'not built'})")
            continue
        out = subprocess.run([readelf, "-d", path], capture_output=True, text=True, check=False).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
        for lib in needed:
            if any(lib.startswith(r) for r in refused):
                found.append(f"{relative}: needs {lib}: it may link no widget library")
    return found, notes
TARGET_CALL = re.compile(r'\b(vantoro_static|vantoro_module|vantoro_shared|target_link_libraries)\s*\(([^)]*)\)', re.S)


def link_violations(root):
    """The refused libraries a deliverable's targets link, as messages."""
    found = []
    for cmake_file, targets, refused in LINK_RULES:
        path = os.path.join(root, cmake_file)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = "\n".join(line.rstrip("\n").split("#", 1)[0] for line in f)
        for m in TARGET_CALL.finditer(text):
            words = m.group(2).split()
            if not words or words[0] not in targets:
                continue
            line = text.count("\n", 0, m.start()) + 1
            for lib in words[1:]:
                if lib in refused:
                    found.append(f"{cmake_file}:{line}: {words[0]} links {lib}: it may link no widget library")
    return found


def unit_of(path):
    """The unit a file belongs to and whether it lies in one of the unit's test folders."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] in SPLIT_FOLDERS and parts[1] not in TEST_FOLDERS:
        unit = parts[0] + "/" + parts[1]
        rest = parts[2:-1]
    elif len(parts) > 2 and parts[0] == "components" and parts[1] == "controls":
        unit = "components/controls"
        rest = parts[2:-1]
    else:
        unit = parts[0]
        rest = parts[1:-1]
    return unit, any(p in TEST_FOLDERS for p in rest)


def rule_of(unit):
    for pattern, rule in RULES:
        if fnmatch.fnmatchcase(unit, pattern):
            return rule
    return None


def allowed(source, target):
    """None when source may include target, else the reason it may not."""
    unit, testing = unit_of(source)
    target_unit, target_testing = unit_of(target)
    rule = rule_of(unit)
    if rule is None:
        return "no layering rule for " + unit + "/ (add one to tools/layering.py)"
    if target_testing:
        # A test helper serves its own unit's tests only.
        if testing and target_unit == unit:
            return None
        return "test code of " + target_unit + "/"
    prefixes = []
    for a in rule["allow"]:
        if a == "@self":
            prefixes.append(unit + "/")
        elif a == "@shared":
            prefixes.extend(SHARED_LIBRARIES)
        else:
            prefixes.append(a)
    if testing:
        prefixes += [unit + "/", "testsupport/"]
    for d in rule.get("deny", []):
        if target.startswith(d):
            return unit + "/ may not include " + d
    if any(target.startswith(p) for p in prefixes):
        return None
    return unit + "/ may not include " + target_unit + "/"


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def source_files(root):
    for top in sorted(os.listdir(root)):
        full = os.path.join(root, top)
        # Build folders and hidden folders are not sources. A build folder is told by its CMake
        # cache, or already while its first configure runs (CI configures the sanitized build
        # beside the tests) by CMake's own folder in it or its name.
        if (top.startswith((".", "build")) or not os.path.isdir(full)
                or os.path.exists(os.path.join(full, "CMakeCache.txt"))
                or os.path.isdir(os.path.join(full, "CMakeFiles"))):
            continue
        for folder, dirs, files in os.walk(full):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for f in sorted(files):
                if f.endswith(SOURCE_EXTENSIONS):
                    yield os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")


def includes(root, path):
    """The project files a source includes, as (line number, path from the root)."""
    here = os.path.dirname(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(2)
            candidates = [name] if m.group(1) == "<" else [os.path.normpath(os.path.join(here, name)), name]
            for c in candidates:
                c = c.replace(os.sep, "/")
                if not c.startswith("../") and os.path.isfile(os.path.join(root, c)):
                    yield number, c
                    break


def widget_headers(root, path):
    """Qt's widget and GUI headers a source includes, as (line number, header)."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = WIDGET_HEADERS.match(line)
            if m:
                yield number, line.split("<", 1)[1].split(">", 1)[0]


def non_core_qt_headers(root, path):
    """Qt headers other than QtCore's a source includes, as (line number, header)."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = NON_CORE_QT_HEADERS.match(line)
            if m:
                yield number, m.group(1)


# A class whose members spread over several sources names them in its header: each
# <family>_<group>.cpp beside <family>.h is named there (by its file name, its stem or a pattern
# such as "<family>_*.cpp"), and every such source the header names exists. Headers of other
# owners that miss sources, until their owners name them:
HEADER_MAP_KNOWN = {
    "modules/bulkticket/shared/reportgrid.h",
    "modules/tickerwall/boardloader.h",
    "order/brokerlink/certfamilies.h",
}


def header_map_violations(root, sources):
    present = set(sources)
    found = []
    for header in sources:
        if not header.endswith(".h"):
            continue
        folder, name = os.path.split(header)
        family = name[:-2]
        with open(os.path.join(root, header), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for named in sorted(set(re.findall(r"\b(" + re.escape(family) + r"_[a-z0-9_]+\.cpp)\b", text))):
            if os.path.join(folder, named).replace(os.sep, "/") not in present:
                found.append(f"{header}: names {named}, which is not there")
        if header in HEADER_MAP_KNOWN:
            continue
        patterns = re.findall(r"\b(" + re.escape(family) + r"_?[a-z0-9_]*)\*\.cpp", text)
        for source in sources:
            sfolder, sname = os.path.split(source)
            stem = sname[:-4]
            if (sfolder != folder or not sname.endswith(".cpp") or not stem.startswith(family + "_")
                    or stem.endswith("_test")):
                continue
            if stem not in text and not any(stem.startswith(p) for p in patterns):
                found.append(f"{header}: does not name {sname}, which holds members of its class")
    return found


# Greps of habits the tree keeps:
# - a record's fixed text field is read through records::FieldString/FieldView
#   (common/records/codepagetext.h), not an open-coded std::string(f, strnlen(f, sizeof f)); the
#   copies still open-coded in code may not grow in number;
# - a comment says what a step does, never a bare step number ("// 3.", "// 1, 2.");
# - the order windows' shared tabs show their boxes through their window (TComposeWindow), never
#   as a box of no window that their tests cannot see.
FIXED_FIELD_READ = re.compile(r"strnlen\(\s*([^,]+?)\s*,\s*sizeof\s*\(?\s*\1\s*\)?\s*\)")
FIXED_FIELD_READS_AT_MOST = 56

# Folders whose families stay in few layers, none including another in a ring (--layers). The order
# form's: the shared base, the shared panels, the shared product tabs, the form's components (none
# includes another component's header; they reach each other through their links structs) and
# the form that holds them.
FOLDER_LAYERS_AT_MOST = {"modules/tradepad": 5}
BARE_STEP_COMMENT = re.compile(r"^\s*//\s*(step\s*)?\d+(\s*,\s*\d+)*\s*[.)]?\s*$", re.IGNORECASE)
OWNERLESS_BOX = re.compile(r"\bMessageBox\(\s*(0|nullptr|NULL)\s*,")
OWNERLESS_BOX_FOLDERS = ("modules/tradepad/shared/",)


def habit_violations(root, sources):
    found = []
    fixed_reads = []
    for source in sources:
        testing = unit_of(source)[1] or source.startswith("testsupport/")
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if BARE_STEP_COMMENT.match(line):
                    found.append(f"{source}:{number}: a bare step number; say what the step does")
                if source.startswith(OWNERLESS_BOX_FOLDERS) and OWNERLESS_BOX.search(line):
                    found.append(f"{source}:{number}: a box of no window in a shared tab; ask the window")
                if (not testing and source != "common/records/codepagetext.h"
                        and FIXED_FIELD_READ.search(line)):
                    fixed_reads.append(f"{source}:{number}")
    if len(fixed_reads) > FIXED_FIELD_READS_AT_MOST:
        found.append(f"{len(fixed_reads)} open-coded fixed-field reads, more than {FIXED_FIELD_READS_AT_MOST}: "
                     "read the new ones through records::FieldString/FieldView: " + ", ".join(fixed_reads))
    return found, len(fixed_reads)


def read_allowlist(path):
    entries = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                text = line.split("#", 1)[0].strip()
                if text:
                    source, _, target = (s.strip() for s in text.partition("->"))
                    entries.append((source, target))
    return entries


def prune_allowlist(path, stale):
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    kept = []
    for line in lines:
        text = line.split("#", 1)[0].strip()
        if text:
            source, _, target = (s.strip() for s in text.partition("->"))
            if (source, target) in stale:
                continue
        kept.append(line)
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(kept)


def cycles(edges):
    """The strongly connected groups of more than one node (Tarjan)."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph[b]
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def print_graph(title, edges, tolerated):
    print(title)
    if not edges:
        print("  (no includes between them)")
    for (a, b), n in sorted(edges.items()):
        known = tolerated.get((a, b), 0)
        note = f"  ({known} allow-listed)" if known else ""
        print(f"  {a:<16} -> {b:<16} {n:>4}{note}")


# A module reaches the host only through the plug-in contract and the bindings: what the host
# shares with modules (the menu kit, the file list) lives in components/, so no module includes a
# header of host/.
for _pattern, _rule in RULES:
    if _pattern == "modules/*":
        _rule.setdefault("deny", []).append("host/")


def folder_layers(root, folder):
    """The families of folder's files (a header with its sources, accountform.h with
    accountform*.cpp; not the tests) ranked by their includes among themselves: a family that
    includes none of the others is layer 1, any other one layer above the highest it includes;
    families that include each other in a ring share one layer, and the arrows of the ring count as
    running up."""
    prefix = folder.rstrip("/") + "/"

    def family(path):
        sub, name = os.path.split(path)
        return sub + "/" + os.path.splitext(name)[0].split("_")[0]

    paths = [f for f in source_files(root) if f.startswith(prefix) and not unit_of(f)[1]]
    files = sorted({family(f) for f in paths})
    edges = {f: set() for f in files}
    for path in paths:
        for _, target in includes(root, path):
            if target.startswith(prefix) and not unit_of(target)[1] and family(target) != family(path):
                edges[family(path)].add(family(target))
    edges = {f: sorted(v) for f, v in edges.items()}
    # Rings: Tarjan's strongly connected components.
    index, low, stack, on, ring, counter = {}, {}, [], set(), {}, [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            while True:
                w = stack.pop()
                on.discard(w)
                ring[w] = v
                if w == v:
                    break

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for f in files:
        if f not in index:
            visit(f)
    layer = {}

    def rank(r):
        if r in layer:
            return layer[r]
        layer[r] = 1  # guards the ring's own arrows
        below = [rank(ring[t]) for f in files if ring[f] == r for t in edges[f] if ring[t] != r]
        layer[r] = 1 + max(below, default=0)
        return layer[r]

    for f in files:
        rank(ring[f])
    arrows = sum(len(v) for v in edges.values())
    up = sum(1 for f in files for t in edges[f] if ring[t] == ring[f])
    return {f: layer[ring[f]] for f in files}, arrows, up


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--allowlist", default=os.path.join(here, "layering-allowlist.txt"))
    parser.add_argument("--prune", action="store_true", help="remove allow-list entries that no longer occur")
    parser.add_argument("--built", help="the application root whose built server links are checked too")
    parser.add_argument("--start-maps", help="the libraries a traced start had mapped at its log-in window")
    parser.add_argument("--layers", metavar="FOLDER", help="only rank the files of FOLDER by their includes")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if args.layers:
        ranks, arrows, up = folder_layers(root, args.layers)
        for f in sorted(ranks, key=lambda f: (ranks[f], f)):
            print(f"  {ranks[f]:2}  {f}")
        print(f"{args.layers}: {len(ranks)} families in {max(ranks.values(), default=0)} layers, {arrows} include "
              f"arrows between them, {up} of them in rings (running up)")
        return 0

    allow = read_allowlist(args.allowlist)
    allow_set = set(allow)
    used = set()
    violations = []
    top_edges, top_tolerated = defaultdict(int), defaultdict(int)
    host_edges, host_tolerated = defaultdict(int), defaultdict(int)
    common_edges, common_tolerated = defaultdict(int), defaultdict(int)
    cycle_top, cycle_host, cycle_common = set(), set(), set()
    count = 0

    for source in source_files(root):
        unit, testing = unit_of(source)
        rule = rule_of(unit)
        if rule and rule.get("no_widgets"):
            for number, header in widget_headers(root, source):
                violations.append(f"{source}:{number}: includes <{header}>: {unit}/ uses no widgets")
        core = bool(rule) and core_of_split_unit(rule, source, unit)
        if core:
            for number, header in non_core_qt_headers(root, source):
                violations.append(f"{source}:{number}: includes <{header}/...>: the core of {unit}/ uses only QtCore "
                                  f"(windows go to {unit}/{rule['windows']}/)")
        for number, target in includes(root, source):
            count += 1
            known = (source, target) in allow_set
            if known:
                used.add((source, target))
            reason = allowed(source, target)
            if not reason and core:
                windows = unit + "/" + rule["windows"] + "/"
                if target.startswith(CORE_DENIED):
                    reason = f"the core of {unit}/ may not include {target.rsplit('/', 1)[0]}/ (windows go to {windows})"
                elif target.startswith(windows):
                    reason = f"the core of {unit}/ reaches its windows only through their table, not {windows}"
            if reason and not known:
                violations.append(f"{source}:{number}: includes {target}: {reason}")
            if testing:
                continue  # tests, benches and fuzz targets are not part of the graphs
            a, b = source.split("/")[0], target.split("/")[0]
            if a != b:
                top_edges[(a, b)] += 1
                if known:
                    top_tolerated[(a, b)] += 1
                else:
                    cycle_top.add((a, b))
            if a == "common" and b == "common" and source.count("/") > 1 and target.count("/") > 1:
                sa, sb = unit, unit_of(target)[0]
                if sa != sb:
                    common_edges[(sa, sb)] += 1
                    if known:
                        common_tolerated[(sa, sb)] += 1
                    else:
                        cycle_common.add((sa, sb))
            if a == "host" and b == "host":
                # Files directly in host/ form the node "host"; each sub-folder is a node.
                sa = "/".join(source.split("/")[:2]) if source.count("/") > 1 else "host"
                sb = "/".join(target.split("/")[:2]) if target.count("/") > 1 else "host"
                if sa != sb:
                    host_edges[(sa, sb)] += 1
                    if known:
                        host_tolerated[(sa, sb)] += 1
                    else:
                        cycle_host.add((sa, sb))

    violations += link_violations(root)
    sources = list(source_files(root))
    violations += header_map_violations(root, sources)
    habits, fixed_reads = habit_violations(root, sources)
    violations += habits
    for folder, most in FOLDER_LAYERS_AT_MOST.items():
        ranks, _, up = folder_layers(root, folder)
        deepest = max(ranks.values(), default=0)
        if deepest > most or up:
            worst = sorted(f for f, r in ranks.items() if r == deepest)
            violations.append(f"{folder}: its files rank in {deepest} layers by their includes, {up} of the arrows "
                              f"running up (at most {most}, none up; --layers {folder} shows them; top: "
                              f"{', '.join(worst)})")
    built_notes = []
    if args.built:
        found, built_notes = built_violations(os.path.abspath(args.built))
        violations += found
        found, start_notes = start_violations(os.path.abspath(args.built), args.start_maps)
        violations += found
        built_notes += start_notes

    print("Rules of the common libraries (each may include its own folder and the folders listed):")
    for folder, prefixes, what in COMMON_LIBRARIES:
        kind = "widgets" if folder in WIDGET_LIBRARIES else "no widgets"
        print(f"  common/{folder + '/':<11} {', '.join(prefixes) or '(nothing else)'}  [{kind}; {what}]")
    print("What libraries may not link:")
    for cmake_file, targets, refused in LINK_RULES:
        print(f"  {', '.join(targets)}: none of {', '.join(refused)}  [{cmake_file}]")
    print("Units whose core includes no platform/ui/, platform/web/, Qt header but QtCore's, or header of its windows:")
    for pattern, rule in RULES:
        if rule.get("windows"):
            print(f"  {pattern}/ but {pattern}/{rule['windows']}/ (the window library) and its tests")
    if args.built:
        print("Built libraries that need no widget library:")
        for relative, _ in BUILT_RULES:
            print(f"  {relative}")
        print(f"What the start loads before the log-in window, which loads none of {', '.join(START_REFUSED)}:")
        for relative in start_loads(os.path.abspath(args.built)):
            print(f"  {relative}")
        if args.start_maps:
            print(f"  and every library of {args.start_maps}")
        for note in built_notes:
            print(f"  ({note})")
    print(f"Open-coded fixed-field reads in code: {fixed_reads} (at most {FIXED_FIELD_READS_AT_MOST}); "
          f"headers of other owners that miss their sources: {', '.join(sorted(HEADER_MAP_KNOWN))}")
    print_graph("Include graph between top-level folders (code, not tests):", top_edges, top_tolerated)
    print_graph("Include graph between host/'s sub-folders (\"host\" is host/ itself):", host_edges, host_tolerated)
    print_graph("Include graph between common/'s libraries (code, not tests):", common_edges, common_tolerated)

    failed = False
    for title, edges in (("top-level folders", cycle_top), ("host/'s sub-folders", cycle_host),
                         ("common/'s libraries", cycle_common)):
        for group in cycles(edges):
            print(f"CYCLE between {title}: " + " <-> ".join(group))
            failed = True
    for v in violations:
        print("VIOLATION " + v)
    failed = failed or bool(violations)

    stale = [e for e in allow if e not in used]
    for source, target in stale:
        print(f"allow-list entry no longer occurs: {source} -> {target}")
    if stale and args.prune:
        prune_allowlist(args.allowlist, set(stale))
        print(f"removed {len(stale)} entries from {args.allowlist}")

    print(
        f"{count} includes checked: {len(violations)} violations, "
        f"{len(used)} known ones allowed by {os.path.relpath(args.allowlist, root)}"
    )
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
