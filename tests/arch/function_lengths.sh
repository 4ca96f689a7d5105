#!/usr/bin/env bash
# Prints every function of the given C++ files or folders that is longer than a number of lines:
#   function_lengths.sh [-n MAX] PATH...
# one line each, "file:line: name lines". A function runs from the first line of its declaration to
# its closing brace. The scan strips comments, string and character literals, skips preprocessor
# lines, and takes a brace as a function body when it opens at namespace or class level after a
# parenthesised parameter list; class, namespace and enum braces are scopes, and the braces of a
# constructor's member initialisers belong to the declaration. Lambdas and local classes count as
# part of the function that holds them.
set -u
max=150
if [ "${1:-}" = "-n" ]; then
  max=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-n MAX] PATH..." >&2; exit 2; }

find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | LC_ALL=C sort -z | xargs -0 -r \
  env LC_ALL=C awk -v max="$max" '
    # The header is the text since the last ";", "{" or "}" at namespace or class level.
    function reset_header() { header = ""; hstart = 0 }
    function add(c) {
      if (hstart == 0 && c !~ /[ \t]/) hstart = FNR
      header = header c
    }
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
    # The name a function body belongs to: the qualified word before the first "(".
    function name_of(h,   p, before) {
      p = index(h, "(")
      before = trim(substr(h, 1, p - 1))
      # A lambda bound to a name: the name before "=".
      if (match(before, /[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*\[[^]]*\]$/)) {
        before = substr(before, RSTART, RLENGTH); sub(/[ \t]*=.*/, "", before); return before
      }
      if (match(before, /[A-Za-z_~][A-Za-z0-9_:~<>,]*( *\(\))?$/)) return substr(before, RSTART)
      if (match(before, /operator[^A-Za-z0-9_]*$/)) return substr(before, RSTART)
      return before
    }
    function is_scope(h) {
      return h ~ /(^|[^A-Za-z0-9_])(namespace|class|struct|union|enum)([^A-Za-z0-9_]|$)/ && h !~ /\(/ ||
             h ~ /^[ \t]*extern[ \t]*$/ || h ~ /^[ \t]*namespace([^A-Za-z0-9_]|$)/
    }
    function looks_like_function(h,   t) {
      if (index(h, "(") == 0) return 0
      t = trim(h)
      # An aggregate or list initialiser at namespace level: "... = {", "... x{" after a type.
      if (t ~ /[=(,]$/ || t ~ /[A-Za-z0-9_>\]]$/ && t !~ /\)[ \t]*(const|noexcept|override|final|mutable|try)?[ \t]*$/ && t !~ /->/) return 0
      return 1
    }
    # A constructor with member initialisers: ") :" (not "::") before the body brace.
    function in_init_list(h) { return h ~ /\)[ \t]*(noexcept[ \t]*)?:[^:]/ || h ~ /\)[ \t]*(noexcept[ \t]*)?:$/ }
    FNR == 1 { file = FILENAME; depth = 0; fdepth = 0; incomment = 0; reset_header(); initdepth = 0; raw = ""; cont = 0 }
    {
      line = $0
      if (!incomment && raw == "" && line ~ /^[ \t]*#/) { cont = (line ~ /\\$/); next }
      if (cont) { cont = (line ~ /\\$/); next }
      n = length(line)
      i = 1
      while (i <= n) {
        c = substr(line, i, 1)
        if (incomment) {
          if (c == "*" && substr(line, i + 1, 1) == "/") { incomment = 0; i += 2; continue }
          i++; continue
        }
        if (raw != "") {
          e = index(substr(line, i), raw)
          if (e == 0) { i = n + 1; continue }
          i += e - 1 + length(raw); raw = ""; continue
        }
        if (c == "/" && substr(line, i + 1, 1) == "/") break
        if (c == "/" && substr(line, i + 1, 1) == "*") { incomment = 1; i += 2; continue }
        if (c == "R" && substr(line, i + 1, 1) == "\"" && (i == 1 || substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/)) {
          rest = substr(line, i + 2)
          p = index(rest, "(")
          raw = ")" substr(rest, 1, p - 1) "\""
          i += 2 + p; if (fdepth == 0) add("\"\""); continue
        }
        if (c == "\"" || c == "\x27") {
          # Skip the literal; a digit separator (1\x27000) is a quote between two digits.
          if (c == "\x27" && i > 1 && substr(line, i - 1, 1) ~ /[0-9A-Fa-f]/ && substr(line, i + 1, 1) ~ /[0-9A-Fa-f]/) { i++; continue }
          j = i + 1
          while (j <= n) {
            d = substr(line, j, 1)
            if (d == "\\") { j += 2; continue }
            if (d == c) break
            j++
          }
          if (fdepth == 0) add(c c)
          i = j + 1; continue
        }
        if (fdepth > 0) {
          # Inside a function body only the braces matter.
          if (c == "{") fdepth++
          else if (c == "}") {
            fdepth--
            if (fdepth == 0) {
              len = FNR - fstart + 1
              if (len > max) printf "%s:%d: %s %d\n", file, fstart, fname, len
              depth--; reset_header()
            }
          }
          i++; continue
        }
        if (initdepth > 0) {
          # Braces of a member initialiser: part of the declaration.
          if (c == "{") initdepth++
          else if (c == "}") initdepth--
          add(c); i++; continue
        }
        if (c == "{") {
          t = trim(header)
          if (in_init_list(header) && t ~ /[A-Za-z0-9_>]$/ && t !~ /\)[ \t]*(noexcept)?$/) {
            initdepth = 1; add(c); i++; continue
          }
          if (is_scope(header)) { depth++; kind[depth] = "scope"; reset_header() }
          else if (looks_like_function(header)) {
            fdepth = 1; depth++; fstart = hstart ? hstart : FNR; fname = name_of(header)
          } else {
            # A brace initialiser or the like at namespace level: skip it whole.
            depth++; kind[depth] = "other"; odepth = 1
            i++
            while (odepth > 0) {
              while (i <= n && odepth > 0) {
                d = substr(line, i, 1)
                if (d == "/" && substr(line, i + 1, 1) == "/") { i = n + 1; break }
                if (d == "\"" ) { j = i + 1; while (j <= n && substr(line, j, 1) != "\"") { if (substr(line, j, 1) == "\\") j++; j++ } i = j + 1; continue }
                if (d == "{") odepth++
                else if (d == "}") odepth--
                i++
              }
              if (odepth > 0) { if ((getline line) <= 0) break; n = length(line); i = 1 }
            }
            depth--; reset_header(); continue
          }
          i++; continue
        }
        if (c == "}") { if (depth > 0) depth--; reset_header(); i++; continue }
        if (c == ";") { reset_header(); i++; continue }
        # An access label ends what came before it.
        if (c == ":" && substr(line, i + 1, 1) != ":" && trim(header) ~ /(^|[^A-Za-z0-9_:])(public|private|protected)$/) {
          reset_header(); i++; continue
        }
        add(c); i++
      }
      if (fdepth == 0 && initdepth == 0) add(" ")
    }
  '
