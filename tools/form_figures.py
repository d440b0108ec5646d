#!/usr/bin/env python3
"""Prints the figures of the two order windows' structure:

    tools/form_figures.py [--root DIR] [--list]

- the public data members of TTAccountForm and TOrderAlertForm, the controls (pointers to a
  control class) counted apart;
- the member functions defined under the same name in both modules outside their shared/
  folders (tests left out);
- the files of modules/tradepad ranked by their includes (tools/layering.py --layers): layers and
  the arrows that run up;
- the product tabs' controls (those the order form's control table places on a product's panels)
  that the form's components name outside their own tab.

--list prints the names behind the figures too.
"""

import argparse
import os
import re
import subprocess
import sys

CONTROL_TYPES = {
    "TPanel", "TLabel", "TSpeedButton", "TComboBox", "TUpDown", "TEdit", "TBitBtn", "TRadioButton",
    "TPageControles", "TTabSheetes", "TCheckBox", "TColorButton", "TNMHTTP", "TGroupBox", "TMemo",
    "TButton", "TListBox", "TShape", "TImage", "TTimer", "TPageControl", "TTabSheet", "TStringGrid",
    "TPopupMenu", "TMenuItem", "TBevel", "TMaskEdit", "TCustomTabSheetes",
}

FORMS = [
    ("modules/tradepad/accountform.h", "TTAccountForm"),
    ("modules/triggerpad/orderalertform.h", "TOrderAlertForm"),
]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def class_body(text, name):
    match = re.search(r"\bclass\s+" + name + r"\b[^;{]*\{", text)
    if not match:
        return ""
    depth, start = 1, match.end()
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start:i]
    return text[start:]


def public_members(body):
    """The public data members as (type text, name)."""
    access = "private"
    members = []
    depth = 0
    statement = ""
    for token in re.split(r"([{};]|\b(?:public|private|protected)\s*:)", body):
        if not token:
            continue
        label = re.match(r"(public|private|protected)\s*:", token)
        if label and depth == 0:
            access = label.group(1)
            statement = ""
            continue
        if token == "{":
            depth += 1
            statement += token
            continue
        if token == "}":
            depth -= 1
            statement += token
            if depth == 0 and re.search(r"\)\s*(const)?\s*(override)?\s*(noexcept)?\s*\{", statement):
                statement = ""  # an inline function body
            continue
        if token == ";" and depth == 0:
            decl = " ".join(statement.split())
            statement = ""
            if access != "public" or not decl:
                continue
            if re.match(r"(using|friend|typedef|enum|struct|class|static_assert)\b", decl):
                continue
            if decl.startswith("static constexpr") or decl.startswith("static const"):
                continue
            head = re.split(r"\s*=|\{", decl, 1)[0]
            if "(" in head and not re.search(r"\(\s*\*", head):
                continue  # a function
            if "operator" in head:
                continue
            m = re.match(r"(.*?)([A-Za-z_]\w*)\s*(\[[^\]]*\])?$", head.strip())
            if m:
                members.append((m.group(1).strip(), m.group(2)))
            continue
        statement += token
    return members


def is_control(type_text):
    m = re.match(r"(\w+)\s*\*$", type_text.strip())
    return bool(m and m.group(1) in CONTROL_TYPES)


DEFINITION = re.compile(r"^[\w:<>,\s\*&]*?\b(T\w+|C\w+)::(~?\w+)\s*\(", re.M)


def defined_functions(root, folder):
    names = {}
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        rel = os.path.relpath(dirpath, root)
        dirnames[:] = [d for d in dirnames if d not in ("shared", "tests", "bench", "fuzz")]
        for f in filenames:
            if not f.endswith(".cpp"):
                continue
            with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as handle:
                text = strip_comments(handle.read())
            for m in DEFINITION.finditer(text):
                cls, name = m.group(1), m.group(2)
                if name == cls or name == "~" + cls[0:]:
                    continue
                if name.startswith("~"):
                    continue
                names.setdefault(name, set()).add(os.path.join(rel, f))
    return names


# The order form's product panels (parents in its control table) and the tab each belongs to, and
# the components that are one tab's own.
TAB_PANELS = {
    "PanelStock": "stock", "PanelNtcStk": "emerging", "PanelFutureA": "futures", "PanelFutureB": "futures",
    "PanelOption": "option", "PanelOptComplex": "option", "PanelComplex": "option", "PanelIntFut": "foreign",
    "pnlINTOPT": "foreign option", "pnlINTOPTComplex": "foreign option",
}
OWN_TABS = {"emergingtab": {"emerging"}, "foreigntabs": {"foreign option"},
            "foreignorderlists": {"foreign", "foreign option"}}


def tab_controls_named(root):
    """{component family: {tab: control names}} for the order form's components (its own
    accountform*.cpp apart) naming controls of a tab that is not their own."""
    folder = os.path.join(root, "modules/tradepad")
    with open(os.path.join(folder, "accountform_controls.cpp"), encoding="utf-8") as handle:
        parent = dict(re.findall(r'\{"(\w+)",\s*&TTAccountForm::\w+,\s*"(\w*)"', handle.read()))

    def tab_of(name):
        for _ in range(len(parent)):
            if name in TAB_PANELS:
                return TAB_PANELS[name]
            if name not in parent:
                return None
            name = parent[name]
        return None

    owner = {name: tab_of(name) for name in parent if name not in TAB_PANELS and tab_of(name)}
    named = {}
    for f in sorted(os.listdir(folder)):
        if not f.endswith((".h", ".cpp")) or f.startswith("accountform"):
            continue
        family = os.path.splitext(f)[0].split("_")[0]
        with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as handle:
            # Names inside texts (a language table keyed by control name) are data, not code that
            # reaches the control.
            code = re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', strip_comments(handle.read()))
        words = set(re.findall(r"\b\w+\b", code))
        for word in words & owner.keys():
            if owner[word] not in OWN_TABS.get(family, set()):
                named.setdefault(family, {}).setdefault(owner[word], set()).add(word)
    return named


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()

    for header, name in FORMS:
        with open(os.path.join(args.root, header), encoding="utf-8") as handle:
            members = public_members(class_body(strip_comments(handle.read()), name))
        controls = [m for m in members if is_control(m[0])]
        data = [m for m in members if not is_control(m[0])]
        print(f"{name}: {len(data)} public data members, {len(controls)} controls")
        if args.list:
            for type_text, member in data:
                print(f"    {type_text} {member}")

    trade = defined_functions(args.root, "modules/tradepad")
    trigger = defined_functions(args.root, "modules/triggerpad")
    both = sorted(set(trade) & set(trigger))
    print(f"member functions defined under the same name in both modules outside shared/: {len(both)}")
    if args.list:
        for name in both:
            print(f"    {name}: {', '.join(sorted(trade[name] | trigger[name]))}")

    layers = subprocess.run([sys.executable, os.path.join(here, "layering.py"), "--root", args.root, "--layers",
                             "modules/tradepad"], capture_output=True, text=True)
    print(layers.stdout.strip().splitlines()[-1] if layers.stdout.strip() else layers.stderr.strip())

    named = tab_controls_named(args.root)
    names = sum(len(v) for tabs in named.values() for v in tabs.values())
    print(f"product tabs' controls named by components outside their tab: {names} names in {len(named)} components")
    if args.list:
        for family, tabs in sorted(named.items()):
            print(f"    {family}: " + "; ".join(f"{tab} {len(v)} ({' '.join(sorted(v))})" for tab, v in sorted(tabs.items())))


if __name__ == "__main__":
    main()
