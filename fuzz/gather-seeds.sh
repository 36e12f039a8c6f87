#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets in fuzz/corpus/<target>/ (not kept in the repository):
# the example tables, the text fixtures of the tests, the files that the programs of a build make
# from the examples, and a few command lines and project files.
# Usage: fuzz/gather-seeds.sh [BIN_DIR]   (BIN_DIR: a build's bin folder with the programs; optional)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
bin="${1:-}"
[ -n "$bin" ] && [ -d "$bin" ] && bin="$(cd "$bin" && pwd)"
out="$here/corpus"
mkdir -p "$out"
for t in isf_reader stream_reader rls_reader cls_reader rdx_reader brx_reader apx_reader_frontend dsc_reader \
         approx_cmdline foldtest_cmdline mincover_apx omnirule_apx omnirule_cmdline csv_import cv_options \
         domlem_cmdline; do
  mkdir -p "$out/$t"
done

add() {  # add TARGET... < content (file name = content hash, so repeats merge)
  local tmp
  tmp="$(mktemp)"
  cat >"$tmp"
  local name
  name="$(sha1sum "$tmp" | cut -c1-16)"
  for t in "$@"; do cp "$tmp" "$out/$t/$name"; done
  rm -f "$tmp"
}

# Example tables.
for f in "$root"/data/examples/*.isf; do add isf_reader stream_reader <"$f"; done

# Text fixtures of the tests (raw literals, and runs of adjacent ordinary literals), sorted by what
# they look like.
python3 - "$root" "$out" <<'PY'
import hashlib, os, re, sys
root, out = sys.argv[1], sys.argv[2]
raw = re.compile(r'R"([^(\s]{0,16})\((.*?)\)\1"', re.S)
run = re.compile(r'(?:"(?:[^"\\\n]|\\.)*"(?:\s|//[^\n]*)*)+')
piece = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
def unescape(t):
    try:
        return t.encode('latin-1', 'backslashreplace').decode('unicode_escape').encode('latin-1', 'replace')
    except Exception:
        return t.encode()
kinds = [
    (lambda s: b'**ATTRIBUTES' in s, ['isf_reader', 'stream_reader']),
    (lambda s: b'[RULES]' in s or b'RULESINFO' in s, ['rls_reader']),
    (lambda s: b'[CLASSIFICATION]' in s, ['cls_reader']),
    (lambda s: s.startswith(b'Attributes:') or b'\nAttributes:' in s, ['rdx_reader']),
    (lambda s: b'pproximation' in s or b'DOMINATING' in s.upper() or b'Quality of' in s,
     ['mincover_apx', 'omnirule_apx', 'apx_reader_frontend']),
    (lambda s: re.search(rb'^\s*[^\s:]+\s*:\s*\{', s, re.M) is not None, ['dsc_reader']),
]
def keep(body):
    if len(body) < 4:
        return
    for test, targets in kinds:
        if test(body):
            for t in targets:
                with open(os.path.join(out, t, hashlib.sha1(body).hexdigest()[:16]), 'wb') as f:
                    f.write(body)
            return
for folder, _, files in os.walk(root):
    rel = os.path.relpath(folder, root)
    if rel.startswith(('build', '.git', 'fuzz')) or 'tests' not in rel.split(os.sep):
        continue
    for name in files:
        if not name.endswith(('.cpp', '.h')):
            continue
        text = open(os.path.join(folder, name), encoding='utf-8', errors='replace').read()
        for m in raw.finditer(text):
            keep(m.group(2).encode())
        text = raw.sub('', text)
        for m in run.finditer(text):
            keep(b''.join(unescape(p) for p in piece.findall(m.group(0))))
PY

# Command lines, one argument a line as the scanners read them.
printf 't.isf\n-l\n0.8\n-o\nt.apx\n' | add approx_cmdline
printf 't.isf\nextra\n-r\nreport.txt\n-d\nOVERALL\n' | add approx_cmdline
printf 'data.isf\n10\n' | add foldtest_cmdline
printf 'data.isf\n-l\n4\n-o\nfold\n-r\nr.txt\n-d\nX\n' | add foldtest_cmdline
printf 't.isf\nt.apx\nDRSA\ncertain\n2\n0.5\n' | add omnirule_cmdline
printf 't.isf\nt.apx\nVCDRSA\n-l\n0.8\npossible\n' | add omnirule_cmdline
printf 't.isf' | add cv_options
printf 't.isf\n--level\n1,0.9,0.8\n--rules\nmincover,domlem\n--repeat\n5\n--jobs\n2' | add cv_options
printf 'a b.isf\n--folds\n5\n--seed\n42\n--format\njson\n-o\nr.json\n--verbose' | add cv_options
printf 't.isf\n--rules\nomnirule\n--length\n2,3\n--strength\n0,10\n--scheme\nscore,coverage,interval,simple' | add cv_options
printf 't.isf\n--rule-type\ncertain,possible\n--project\np.brx\n--keep-traces\n--format\ncsv' | add cv_options
printf 't.isf\nt.apx\ncertain\n1\n' | add domlem_cmdline
printf 't.isf\nt08.apx\nCERTAIN\n 0.8e0\n' | add domlem_cmdline
printf 't.isf\nt08.apx\npossible\n' | add domlem_cmdline
printf './t.isf\nt.apx\ncertain\n.5\n' | add domlem_cmdline

# Data to import: a first byte that chooses the format and options (see the target), then the file.
# A few small files of both formats, and the first lines of the CSV tables beside the project.
{ printf '\000'; printf 'name,"price, EUR",rooms,class\n"flat, small",12.5,2,low\n"house\nwith garden",30,5,high\n'; } \
  | add csv_import
{ printf '\010'; printf 'a;b;c\n1;?;x\n2;NA;y\n;3,5;x\n'; } | add csv_import
{ printf '\002'; printf '5,x,1\n6,y,2\n7,x,3\n'; } | add csv_import
{ printf '\001'; printf '%% comment\n@relation r\n@attribute a {x, "y z", w}\n@attribute n numeric\n'
  printf '@attribute i integer\n@attribute s string\n@attribute c {lo,hi}\n@data\nx,1.5,2,"t",lo\n'
  printf "'y z',?,3,u,hi\nw,2e3,-1,v,lo\n"; } | add csv_import
for f in "$root"/../shared/data/*.csv; do
  [ -f "$f" ] && { printf '\000'; head -n 40 "$f"; } | add csv_import
done

# Project files: an empty project, and one problem with a result of each kind.
python3 - "$out/brx_reader" <<'PY'
import struct, sys
def s(t):
    b = t.encode()
    return (bytes([len(b)]) if len(b) < 255 else b'\xff' + struct.pack('<H', len(b))) + b
def u(n): return struct.pack('<I', n)
empty = u(0)
full = u(1) + s('/home/a/students.isf') + u(4)
for kind, name in [(2, 'students.apx'), (3, 'students.rdx'), (4, 'students.rls')]:
    full += s(name) + u(kind)
full += s('students.cls') + u(5) + s('students.rls') + s('students.isf')
for i, data in enumerate([empty, full]):
    open(f'{sys.argv[1]}/project{i}', 'wb').write(data)
PY

# Files made by the programs from the example tables.
if [ -n "$bin" ] && [ -x "$bin/approx" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  for f in "$root"/data/examples/*.isf; do
    base="$(basename "$f" .isf)"
    cp "$f" "$work/$base.isf"
    (
      cd "$work" || exit
      timeout 20 "$bin/approx" "$base.isf" -l 1 -o "$base.apx" >/dev/null 2>&1
      timeout 20 "$bin/approx" "$base.isf" -l 0.7 -o "$base-07.apx" >/dev/null 2>&1
      timeout 20 "$bin/mincover" "$base.isf" "$base.apx" certain 1 >/dev/null 2>&1
      timeout 20 "$bin/omnirule" "$base.isf" "$base.apx" DRSA possible >/dev/null 2>&1
      timeout 20 "$bin/reducts" "$base.isf" >/dev/null 2>&1
      for r in *.rls; do [ -f "$r" ] && timeout 20 "$bin/classifier" "$base.isf" "$r" "$base.isf" >/dev/null 2>&1; done
      true
    )
  done
  for f in "$work"/*.apx; do [ -f "$f" ] && add mincover_apx omnirule_apx apx_reader_frontend <"$f"; done
  for f in "$work"/*.rls; do [ -f "$f" ] && add rls_reader <"$f"; done
  for f in "$work"/*.cls; do [ -f "$f" ] && add cls_reader <"$f"; done
  for f in "$work"/*.rdx; do [ -f "$f" ] && add rdx_reader <"$f"; done
fi

# Every target starts from at least one input.
for t in "$out"/*/; do
  [ -n "$(ls -A "$t")" ] || printf '\n' >"$t/empty"
done
for t in "$out"/*/; do printf '%-22s %s seeds\n' "$(basename "$t")" "$(ls "$t" | wc -l)"; done
