@echo off
rem Sample operation program of the demo that never answers: it leaves one
rem message and then neither reports progress nor writes a result, so the
rem Utilities window ends the run with its time-out. The demo's sample
rem operation program follows tldisp.script: it stays until the demo tour
rem has ended, or two minutes at most, and ends without a result.
"C:\tarsel-demo\programs\sample_operation.exe" tldisp.script
