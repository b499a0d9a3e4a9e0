@echo off
title Upgrade of %1
echo Sample upgrade batch file of the demo install source (type RK7).
echo.
echo   Batch file:        %~f0
echo   System name:       %1
echo   Current directory: %CD%
echo.
echo A real upgrade would now bring C:\oxa\%1 up to this install source.
ping -n 4 127.0.0.1 >nul
