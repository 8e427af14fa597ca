# Prints the summary of benchmark results written as CSV by Google Benchmark
# (--benchmark_out_format=csv): every case of ours next to the plain SQLite
# query of the same name that reads the same rows, and their ratio.
#
# Names pair as <ours><sep><case> and Sql<sep><case>, <sep> being "_" or
# "/": Browse_ (the list as the program drives it) and List_ (the same reads
# on the view alone) in browse_bench, Store/ in store_bench, Process/ in
# recordprocess_bench. Figures are CPU time in microseconds, the median when
# the run had repetitions: on a machine shared with other work, CPU time
# counts this process's own work, which wall time does not.
#
# Usage: awk -F, -f bench-summary.awk results/*.csv

function unquote(s) {
  gsub(/^"|"$/, "", s)
  return s
}

function micros(value, unit) {
  if (unit == "ns") return value / 1000
  if (unit == "ms") return value * 1000
  if (unit == "s") return value * 1000000
  return value
}

function show(v) {
  if (v == "") return "-"
  if (v >= 100000) return sprintf("%.0f", v)
  if (v >= 100) return sprintf("%.0f", v)
  return sprintf("%.1f", v)
}

function ratio(a, b) {
  if (a == "" || b == "" || b == 0) return "-"
  return sprintf("%.2f", a / b)
}

# Of the time the list takes beyond the plain query, the part the view alone
# does not take either: the list's own work (its rows, the display, reading
# the step object's limits), which the plain query does not do.
function own_share(list, view, plain) {
  if (list == "" || view == "" || plain == "" || list <= plain) return "-"
  if (view < plain) view = plain
  return sprintf("%.0f%%", 100 * (list - view) / (list - plain))
}

function flush_file(   i, c, list, view, plain) {
  if (cases == 0) return
  printf "\n%s\n", file
  printf "%-44s %10s %10s %10s %10s %10s %10s\n", "case", "list us", "view us", "plain us", "list/plain", "view/plain",
         "list's own"
  for (i = 1; i <= cases; i++) {
    c = order[i]
    list = time["list", c]
    view = time["view", c]
    plain = time["plain", c]
    printf "%-44s %10s %10s %10s %10s %10s %10s\n", shown[c], show(list), show(view), show(plain), ratio(list, plain),
           ratio(view, plain), own_share(list, view, plain)
  }
  cases = 0
  delete order
  delete time
  delete shown
  delete seen
}

FNR == 1 {
  flush_file()
  file = FILENAME
  sub(/.*\//, "", file)
  sub(/\.csv$/, "", file)
  header = 1
}

header {
  if ($1 == "name") header = 0
  next
}

{
  name = unquote($1)
  # With repetitions only the medians count; a run without has plain names.
  if (name ~ /_(mean|stddev|cv)$/) next
  sub(/_median$/, "", name)
  if ($9 != "" && unquote($9) != "" && unquote($9) != "false") next  # a case that failed
  if (match(name, /^(Browse|List|Store|Process|Sql)[_\/]/) == 0) next
  kind = substr(name, 1, RLENGTH - 1)
  c = substr(name, RLENGTH + 1)
  role = kind == "Sql" ? "plain" : (kind == "List" || kind == "Store") ? "view" : "list"
  label = unquote($8)
  # A case's last argument picks what its label names (a tab, a query).
  display = c
  if (label != "") {
    sub(/\/[0-9]+$/, "", display)
    display = display " " label
  }
  if (!(c in seen)) {
    seen[c] = 1
    order[++cases] = c
    shown[c] = display
  }
  time[role, c] = micros($4, unquote($5))
}

END { flush_file() }
