@echo off
rem Sample operation program of the demo that ends in error: it reports that
rem it is busy, explains what goes wrong in its messages and writes a failure
rem result. The demo's sample operation program follows getrev.script.
"C:\tarsel-demo\programs\sample_operation.exe" getrev.script
