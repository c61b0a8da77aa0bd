#!/usr/bin/env python3
"""Draws the charts of docs/performance.md as SVG files in docs/images/.

The figures come from the tables in docs/performance.md itself: the benchmarks' raw output was
not kept, and the tables are what was measured. A chart is asked for by a comment line under a
table, before the picture that shows it:

    <!-- chart perf-mixer.svg: series "avx2 core %", "plain core %"; rows 512, 2048;
         title "..."; unit "% of one core" -->

series names the table's columns to draw (by their header text), rows (optional) the rows to
keep by the text of their first cell, title and unit label the chart. One table may have several
charts (figures of different units in rows of their own), their comments and pictures one after
another under it. Each number is the first number in its cell ("68.4 (opengl)" is 68.4). Only
the standard library is used.

Usage: python3 tools/make-perf-charts.py [--check]
With --check, nothing is written; the exit code is 1 when a chart on disk differs from what the
tables give (a table was changed without remaking its chart).
"""
import html
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "docs", "performance.md")
IMAGES = os.path.join(ROOT, "docs", "images")
COLOURS = ["#3b6fb6", "#e08a2e", "#5a9e4b", "#b8483e", "#7d5ba6", "#8c8c8c"]
NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?(?:e[-+]?\d+)?")


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def table_above(lines, end):
    """The table that ends nearest above line index end: its header and body rows. Between
    them there may be other charts of the same table, each a comment and its picture."""
    i = end - 1
    while i >= 0 and not lines[i].lstrip().startswith("|"):
        line = lines[i].strip()
        if line.endswith("-->"):
            while i > 0 and not lines[i].lstrip().startswith("<!--"):
                i -= 1
        elif line and not line.startswith("!["):
            raise ValueError(f"line {end + 1}: a chart comment must follow its table")
        i -= 1
    last = i
    while i >= 0 and lines[i].lstrip().startswith("|"):
        i -= 1
    rows = [cells(l) for l in lines[i + 1:last + 1]]
    if len(rows) < 3:
        raise ValueError(f"line {end + 1}: no table above the chart comment")
    return rows[0], rows[2:]


def parse_comment(text, where):
    m = re.match(r"chart\s+(\S+\.svg):(.*)$", text, re.S)
    if not m:
        raise ValueError(f"line {where}: a chart comment reads 'chart NAME.svg: ...'")
    chart = {"name": m.group(1), "rows": None, "title": "", "unit": ""}
    for part in m.group(2).split(";"):
        part = part.strip()
        if not part:
            continue
        key, _, rest = part.partition(" ")
        values = re.findall(r'"([^"]*)"|([^,\s][^,]*)', rest)
        values = [a or b.strip() for a, b in values]
        if key == "series":
            chart["series"] = values
        elif key == "rows":
            chart["rows"] = values
        elif key in ("title", "unit"):
            chart[key] = values[0]
        else:
            raise ValueError(f"line {where}: unknown key {key!r}")
    if not chart.get("series"):
        raise ValueError(f"line {where}: the chart names no series")
    return chart


def number(cell, where):
    """The first number in the cell, and its text as the table writes it."""
    m = NUMBER.search(cell.replace(",", ""))
    if not m:
        raise ValueError(f"line {where}: no number in {cell!r}")
    return float(m.group(0)), m.group(0)


def row_label(cell, first_header):
    """A row named by a bare number says what the number counts: "512 voices", "N = 1000"."""
    label = plain(cell)
    if not NUMBER.fullmatch(label):
        return label
    return f"{first_header} = {label}" if len(first_header) == 1 else f"{label} {first_header}"


def plain(label):
    return label.replace("`", "")


def svg_chart(chart, header, rows, where):
    columns = []
    for s in chart["series"]:
        if s not in header:
            raise ValueError(f"line {where}: no column {s!r} in {header}")
        columns.append(header.index(s))
    if chart["rows"] is not None:
        keep = [r for r in rows if r[0] in chart["rows"]]
        if len(keep) != len(chart["rows"]):
            raise ValueError(f"line {where}: rows {chart['rows']} are not all in the table")
        rows = keep
    data = [(row_label(r[0], plain(header[0])), [number(r[c], where) for c in columns])
            for r in rows]
    top = max(v for _, vs in data for v, _ in vs)
    label_w, chart_w, bar_h, gap = 250, 330, 14, 10
    width = label_w + chart_w + 70
    legend_y = 44
    y0 = legend_y + 22 * ((len(columns) + 1) // 2) + 8
    group_h = bar_h * len(columns) + gap
    height = y0 + group_h * len(data) + 30
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="DejaVu Sans, Arial, sans-serif" '
           f'font-size="12">',
           f'<rect width="{width}" height="{height}" fill="#ffffff"/>',
           f'<text x="10" y="22" font-size="14" font-weight="bold">'
           f'{html.escape(chart["title"])}</text>']
    for i, c in enumerate(columns):
        x = 10 + (i % 2) * 320
        y = legend_y + 22 * (i // 2)
        out.append(f'<rect x="{x}" y="{y - 10}" width="12" height="12" '
                   f'fill="{COLOURS[i % len(COLOURS)]}"/>')
        out.append(f'<text x="{x + 18}" y="{y}">{html.escape(plain(header[c]))}</text>')
    for g, (label, values) in enumerate(data):
        gy = y0 + g * group_h
        out.append(f'<text x="{label_w - 8}" y="{gy + group_h / 2}" text-anchor="end" '
                   f'dominant-baseline="middle">{html.escape(label)}</text>')
        for i, (v, text) in enumerate(values):
            w = max(chart_w * v / top, 1) if top > 0 else 1
            y = gy + i * bar_h
            out.append(f'<rect x="{label_w}" y="{y}" width="{w:.1f}" height="{bar_h - 2}" '
                       f'fill="{COLOURS[i % len(COLOURS)]}"/>')
            out.append(f'<text x="{label_w + w + 4:.1f}" y="{y + bar_h / 2}" '
                       f'dominant-baseline="middle" font-size="11">{text}</text>')
    axis_y = y0 + group_h * len(data)
    out.append(f'<line x1="{label_w}" y1="{y0 - 4}" x2="{label_w}" y2="{axis_y}" '
               f'stroke="#444444"/>')
    out.append(f'<text x="{label_w}" y="{axis_y + 18}" fill="#444444">'
               f'{html.escape(chart["unit"])}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def charts(lines):
    found = []
    i = 0
    while i < len(lines):
        if lines[i].lstrip().startswith("<!-- chart "):
            start = i
            text = lines[i].strip()[4:]
            while not text.rstrip().endswith("-->"):
                i += 1
                if i == len(lines):
                    raise ValueError(f"line {start + 1}: the chart comment does not end")
                text += " " + lines[i].strip()
            text = text.rstrip()[:-3].strip()
            chart = parse_comment(text, start + 1)
            header, rows = table_above(lines, start)
            found.append((chart["name"], svg_chart(chart, header, rows, start + 1)))
        i += 1
    return found


def main():
    check = sys.argv[1:] == ["--check"]
    with open(DOC, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        made = charts(lines)
    except ValueError as e:
        print(f"docs/performance.md: {e}", file=sys.stderr)
        return 1
    stale = 0
    for name, svg in made:
        path = os.path.join(IMAGES, name)
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != svg:
                print(f"docs/images/{name} is not what its table in docs/performance.md gives: "
                      "run python3 tools/make-perf-charts.py", file=sys.stderr)
                stale += 1
        else:
            os.makedirs(IMAGES, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(svg)
            print(f"docs/images/{name}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
