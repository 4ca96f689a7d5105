#!/bin/bash
# The Report tab's largest table on the generator's 1,000 x 20,000 market, each figure beside its
# reference measured in the same run: Calculate > Market with the table on the Report tab and
# another tab in front against no report, the rewrite it leaves due when the tab is shown, the
# same with the Report tab in front (the market as it stands, and with every share moved),
# the table built and laid out against formatting its figures alone, its workbook against the
# same values written with libxlsxwriter directly, and the bytes a figure cell holds. Run from
# the project root after a build (build/bench); takes a few minutes. The workbook is measured on
# the table of the first 100 facilities; WHOLE=1 adds the whole table's (several GB of /tmp).
set -euo pipefail
bench=${1:-build/bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
filter='BM_MarketWithReportShown|BM_MarketWithReportInFront|BM_ReportBuiltAndLaidOut|BM_ReportWorkbook/100/'
[ "${WHOLE:-0}" = 1 ] && filter='.'
"$bench/tavri_bench_shown_report" --benchmark_filter="$filter" --benchmark_format=json >"$out" 2>/dev/null
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
rows = {
    'BM_MarketWithReportShown': ('Calculate > Market, table on the Report tab behind another / no report', 'behind_s', 'none_s', 1.1),
    'BM_MarketWithReportInFront': ('Calculate > Market, table on the Report tab in front / no report', 'front_s', 'none_s', 1.1),
    'BM_ReportBuiltAndLaidOut': ('table built and laid out / its figures formatted', 'built_s', 'formatted_s', 3.0),
    'BM_ReportWorkbook': ('Write to xls File / libxlsxwriter directly', 'written_s', 'direct_s', 1.5),
}
print('| measure | subject (s) | reference (s) | ratio | goal |')
print('|---|---|---|---|---|')
bytes_per_cell = None
band_bytes = None
for b in data.get('benchmarks', []):
    name = b['name'].split('/')[0]
    if name not in rows:
        continue
    label, subject, reference, goal = rows[name]
    if name == 'BM_ReportWorkbook':
        label += f" ({b['name'].split('/')[1]} facilities)"
    if name == 'BM_MarketWithReportInFront':
        label += ' (every share moved)' if b['name'].split('/')[1] == '1' else ' (the same market again)'
    print(f"| {label} | {b[subject]:.3f} | {b[reference]:.3f} | {b['ratio']:.2f} | <= {goal} |")
    if 'on_show_s' in b:
        print(f"| the rewrite left due, when the Report tab is shown / Market with no report | {b['on_show_s']:.3f} | {b[reference]:.3f} | {b['on_show_ratio']:.0f} | |")
    if 'bytes_per_cell' in b:
        bytes_per_cell = b['bytes_per_cell']
        band_bytes = b.get('band_bytes_per_cell')
if bytes_per_cell is not None:
    print(f'| bytes a figure cell of the shown table holds | {bytes_per_cell:.1f} | | | <= 100 |')
if band_bytes is not None:
    print(f'| of them, held by the figure bands | {band_bytes:.1f} | | | |')
PY
