<?xml version="1.0" encoding="UTF-8"?>
<!-- The settings document of a page into the controls of the settings dialog, by control name. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <xsl:variable name="c" select="//common-setup"/>
    <adapters>
      <adapter control="eSharedPath" text="{$c/shared-path}"/>
      <adapter control="sePrintFailLimit">
        <xsl:attribute name="text">
          <xsl:call-template name="or"><xsl:with-param name="v" select="$c/print-fail-limit"/><xsl:with-param name="d" select="'300'"/></xsl:call-template>
        </xsl:attribute>
      </adapter>
      <adapter control="sePrintWarnLimit">
        <xsl:attribute name="text">
          <xsl:call-template name="or"><xsl:with-param name="v" select="$c/print-warn-limit"/><xsl:with-param name="d" select="'100'"/></xsl:call-template>
        </xsl:attribute>
      </adapter>
      <adapter control="cbPrintDefaultMethod">
        <xsl:attribute name="id">
          <xsl:call-template name="or"><xsl:with-param name="v" select="$c/print-default-method"/><xsl:with-param name="d" select="'0'"/></xsl:call-template>
        </xsl:attribute>
      </adapter>
      <xsl:call-template name="check"><xsl:with-param name="control" select="'chkConfirmOnExit'"/><xsl:with-param name="v" select="$c/confirm-on-exit"/><xsl:with-param name="d" select="'true'"/></xsl:call-template>
      <xsl:call-template name="check"><xsl:with-param name="control" select="'chkShowUserMemo'"/><xsl:with-param name="v" select="$c/show-user-memo"/><xsl:with-param name="d" select="'true'"/></xsl:call-template>
      <xsl:call-template name="check"><xsl:with-param name="control" select="'chkShowStatusBar'"/><xsl:with-param name="v" select="$c/show-status-bar"/><xsl:with-param name="d" select="'true'"/></xsl:call-template>
      <xsl:call-template name="check"><xsl:with-param name="control" select="'chkUseTolVARMap'"/><xsl:with-param name="v" select="$c/use-tolvar-map"/><xsl:with-param name="d" select="'false'"/></xsl:call-template>
      <xsl:call-template name="check"><xsl:with-param name="control" select="'chkHideLoadTabs'"/><xsl:with-param name="v" select="$c/hide-load-tabs"/><xsl:with-param name="d" select="'false'"/></xsl:call-template>
    </adapters>
  </xsl:template>
  <!-- A value, or the default when it is missing or empty. -->
  <xsl:template name="or">
    <xsl:param name="v"/>
    <xsl:param name="d"/>
    <xsl:choose>
      <xsl:when test="normalize-space($v) != ''"><xsl:value-of select="normalize-space($v)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$d"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template name="check">
    <xsl:param name="control"/>
    <xsl:param name="v"/>
    <xsl:param name="d"/>
    <adapter control="{$control}">
      <xsl:attribute name="checked">
        <xsl:call-template name="or"><xsl:with-param name="v" select="$v"/><xsl:with-param name="d" select="$d"/></xsl:call-template>
      </xsl:attribute>
    </adapter>
  </xsl:template>
</xsl:stylesheet>
